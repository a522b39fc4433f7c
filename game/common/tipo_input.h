#pragma once
// The control scheme of the player's animal; an integer on the scene's buttons and in the driver.

namespace game {

enum class TipoInput : int {
  SEGURAR = 0,          // hold on the left or right third
  ARRASTAR = 1,         // drag: the pointer's x is the target position
  ACELEROMETRO = 2,     // tilt the device
  BOTOES = 3,           // on-screen left, right and jump buttons
  JOYSTICK_VIRTUAL = 4  // the virtual stick and the jump button
};

}  // namespace game
