/*
 * Lists the toggle's data fields and changes its state; isOn is stored before the event, so
 * handlers already read the new value.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_type.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle, [](FieldTable<Toggle>& f) {
  f.Field<bool>("interactable", &Toggle::interactable);
  f.Field("isOn", &Toggle::isOn);
})

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn == on) return;
  isOn = on;
  if (notify) onValueChanged.Raise(isOn);
}

}  // namespace engine
