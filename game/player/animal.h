#pragma once
// The record on the root of each animal model template (one template per breed). The player
// status instantiates the template; the player controller drives `animator`; the cape and the
// flame are parented to the two slots.

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "game/common/codigo_animais.h"
#include "game/common/tipo_animal.h"

namespace game {

class Animal final : public engine::Component {
  ENGINE_COMPONENT(Animal)
 public:
  // fields
  CodigoAnimais codigo = CodigoAnimais::INDEFINIDO;
  TipoAnimal tipo = TipoAnimal::INDEFINIDO;
  int custoDesbloqueio = 0;  // paid in the species' own collectible
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> slotCapa;
  engine::Ref<engine::Node> slotLabareda;
  std::string TagAnalytics;
};

}  // namespace game
