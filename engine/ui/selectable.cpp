/*
 * Counts the pointers holding a widget and passes presses and releases to its hooks.
 */
#include "engine/ui/selectable.h"

namespace engine {

void Selectable::Press() {
  ++presses_;
  OnPointerPress();
}

void Selectable::Release() {
  if (presses_ > 0) --presses_;
  OnPointerRelease();
}

}  // namespace engine
