#pragma once
// Where a UI node sits inside its parent's rect. The anchors are fractions of the parent rect
// (equal anchors pin a point, different ones stretch); sizeDelta is the size beyond the anchored
// span, and anchoredPosition moves the pivot away from its place between the anchors, both in
// canvas units. The node's local scale scales its rect, and everything under it, about the pivot.
// UISystem::ScreenRect turns this into screen pixels.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  // fields
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // operations
  // Stretches over the whole parent rect.
  void Fill();
};

}  // namespace engine
