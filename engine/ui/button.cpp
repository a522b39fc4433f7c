/*
 * Registers the button's one data field, interactable, which it inherits from Selectable.
 */
#include "engine/ui/button.h"

#include "engine/core/component_type.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button,
                          [](FieldTable<Button>& f) { f.Field<bool>("interactable", &Button::interactable); })

}  // namespace engine
