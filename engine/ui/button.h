#pragma once
// A button: onPress when a pointer goes down on it, onRelease when that pointer comes up, and
// onClick after the release when the pointer is still over this button.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  // events
  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;

 protected:
  void OnPointerPress() override { onPress.Raise(); }
  void OnPointerRelease() override { onRelease.Raise(); }
  void OnPointerClick() override { onClick.Raise(); }
};

}  // namespace engine
