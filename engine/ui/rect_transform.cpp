/*
 * Lists the layout fields and stretches a rect over its parent.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/component_type.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, [](FieldTable<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin);
  f.Field("anchorMax", &RectTransform::anchorMax);
  f.Field("pivot", &RectTransform::pivot);
  f.Field("anchoredPosition", &RectTransform::anchoredPosition);
  f.Field("sizeDelta", &RectTransform::sizeDelta);
})

void RectTransform::Fill() {
  // With the anchors on the parent's corners and no extra size, the rect equals the parent's
  // whatever the pivot, so the pivot is left alone.
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace engine
