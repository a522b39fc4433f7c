#pragma once
// The axis of the virtual stick that `travarEixo` blocks; an integer in scene data.

namespace game {

enum class EixosJoystick : int {
  HORIZONTAL = 0,  // blocked: the knob stays on the vertical line
  VERTICAL = 1     // blocked: the knob stays on the horizontal line
};

}  // namespace game
