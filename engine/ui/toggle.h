#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged with the new value.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle)
 public:
  // fields
  bool isOn = false;

  // events
  Event<bool> onValueChanged;

  // operations
  // Raises onValueChanged only when the value changes and notify is set.
  void SetIsOn(bool on, bool notify = true);

  // queries
  bool IsOn() const { return isOn; }

 protected:
  void OnPointerClick() override { SetIsOn(!isOn); }
};

}  // namespace engine
