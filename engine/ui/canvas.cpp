/*
 * Keeps the canvas listed in the world's UISystem while it is enabled, and works out its scale
 * from canvas units to screen pixels.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, [](FieldTable<Canvas>& f) {
  f.Field("referenceResolution", &Canvas::referenceResolution);
  f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  f.Field("sortOrder", &Canvas::sortOrder);
})

void Canvas::OnEnable() {
  if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->RemoveCanvas(*this);
}

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
    return 1.0f;
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // At 0.5 this is the geometric mean of the two ratios: a 2560x1080 screen against 1920x1080
  // gives sqrt(1.333 * 1), about 1.155.
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
