/*
 * Lists the group's data fields; the multiplying and locking are done by UISystem as it goes
 * through the tree.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_type.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup, [](FieldTable<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha);
  f.Field("interactable", &CanvasGroup::interactable);
  f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
})

}  // namespace engine
