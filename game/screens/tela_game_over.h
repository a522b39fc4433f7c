#pragma once
// The game-over screen's component, on the screen object the run controller shows five seconds
// after the game over. On its first frame the HUD leaves the run for the game-over state, so
// nothing of the run's screen shows over it. The banking of the run comes with the screen.

#include "engine/core/component.h"

namespace game {

class TelaGameOver final : public engine::Component {
  ENGINE_COMPONENT(TelaGameOver)
 public:
  // hooks
  void Start() override;
};

}  // namespace game
