#pragma once
// The game-over screen's component, on the screen object the run controller shows five seconds
// after the game over. The banking of the run comes with the screen.

#include "engine/core/component.h"

namespace game {

class TelaGameOver final : public engine::Component {
  ENGINE_COMPONENT(TelaGameOver)
};

}  // namespace game
