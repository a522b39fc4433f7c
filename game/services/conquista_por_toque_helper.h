#pragma once
// A tap trigger: tapping the object that carries it unlocks one named achievement (through the
// current SocialHelper, so only when signed in and only once).

#include <string>

#include "engine/core/component.h"

namespace game {

class ConquistaPorToqueHelper final : public engine::Component {
  ENGINE_COMPONENT(ConquistaPorToqueHelper)
 public:
  std::string idConquista;  // the game id of the achievement

  void OnTap() override;
};

}  // namespace game
