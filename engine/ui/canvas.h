#pragma once
// The root of a piece of user interface. It covers the whole screen and scales its contents from
// a reference resolution, blending between matching the width and the height in log space, so
// that a layout made for 1920x1080 keeps its proportions on any screen. Canvases are drawn in
// sortOrder (ties in the order they were enabled); a Canvas below another Canvas is laid out and
// drawn as part of the outer one.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  // fields
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
  int sortOrder = 0;

  // hooks
  void OnEnable() override;
  void OnDisable() override;

  // queries
  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace engine
