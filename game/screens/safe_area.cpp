#include "game/screens/safe_area.h"

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SafeArea,
                          [](engine::FieldTable<SafeArea>& f) { f.Field("Panel", &SafeArea::Panel); })

void SafeArea::Awake() {
  if (!Panel.Get()) Panel = GetNode().GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeArea::Update() { Refresh(); }

engine::Rect SafeArea::GetSafeArea() const {
  const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
  return screen ? screen->SafeArea() : engine::Rect{};
}

void SafeArea::ApplySafeArea(const engine::Rect& r) {
  const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
  if (!screen) return;
  LastSafeArea = r;
  const engine::Vec2 tela = screen->Size();  // never below one pixel
  if (engine::RectTransform* panel = Panel.Get()) {
    panel->anchorMin = r.min / tela;
    panel->anchorMax = r.max / tela;
  }
}

void SafeArea::Refresh() {
  const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
  // A minimised window keeps its last size while the safe rectangle may not: refitting then would
  // stretch the panel to nonsense, and the last fit is still right when the window comes back.
  if (!screen || !screen->HasArea()) return;
  const engine::Rect r = screen->SafeArea();
  if (r.min != LastSafeArea.min || r.max != LastSafeArea.max) ApplySafeArea(r);
}

}  // namespace game
