#pragma once
// Keeps a UI panel inside the part of the screen the device reports as safe, clear of a notch,
// rounded corners and system bars. The panel's anchors become the safe rectangle's share of the
// screen, so a panel laid out to stretch over its parent with zero offsets covers exactly that
// part. It refits whenever the rectangle changes (a rotation) and only then; while the window has
// no area (minimised) it waits, since shares of a screen that is not there mean nothing.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/screen.h"

namespace engine {
class RectTransform;
}

namespace game {

class SafeArea final : public engine::Component {
  ENGINE_COMPONENT(SafeArea)
 public:
  // fields
  engine::Ref<engine::RectTransform> Panel;  // the own node's when left empty
  engine::Rect LastSafeArea;                 // the rectangle last applied, screen pixels; all zero at first

  // hooks
  void Awake() override;
  void Update() override;

  // operations
  // The device's safe rectangle now, screen pixels with the origin at the bottom left; empty
  // without a screen.
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(const engine::Rect& r);
  // Refits when the safe rectangle differs from the last one applied.
  void Refresh();
};

}  // namespace game
