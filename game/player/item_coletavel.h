#pragma once
// Everything the animal picks up on the street: coins, the species collectible and the three
// power-ups. A pickup reacts when a collider tagged "Player" enters its trigger: it plays its sound,
// applies its effect, leaves its particle burst where it was and hides itself. Placement and
// recycling belong to the run controller (game_manager_moedas.cpp).

#include <string>

#include "engine/core/component.h"

namespace game {

class ItemColetavel : public engine::Component {
  ENGINE_COMPONENT(ItemColetavel)
 public:
  // fields
  int chanceDeCair = 1;  // weight in the item draw
  std::string som;       // pickup clip

  // operations
  virtual void TocarSom();
};

}  // namespace game
