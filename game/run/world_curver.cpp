/*
 * Copies the component's two strengths into the world's RenderSettings as named global floats,
 * once on enabling and again on each update, so a changed field takes effect at the next update.
 * Both hooks do nothing when the world has no RenderSettings.
 */
#include "game/run/world_curver.h"

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace game {
namespace {

// Index of the first global with that name, or -1 when the list has none.
int Slot(const engine::RenderSettings& settings, std::string_view name) {
  const auto& globals = settings.GlobalFloats();
  for (size_t i = 0; i < globals.size(); ++i)
    if (globals[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

void WorldCurver::OnEnable() {
  auto* settings = GetWorld().GetSystem<engine::RenderSettings>();
  if (!settings) return;
  // Creating the two names here keeps the per-frame set free of allocations.
  settings->SetGlobalFloat(kCurveStrength, curveStrength);
  settings->SetGlobalFloat(kCurveStrengthHorizontal, curveStrengthHorizontal);
  // Looked up after both sets, which put the names in the list. Update writes by name and does not
  // use these slots.
  m_CurveStrengthID = Slot(*settings, kCurveStrength);
  m_CurveStrengthIDHorizontal = Slot(*settings, kCurveStrengthHorizontal);
}

void WorldCurver::Update() {
  auto* settings = GetWorld().GetSystem<engine::RenderSettings>();
  if (!settings) return;
  settings->SetGlobalFloat(kCurveStrength, curveStrength);
  settings->SetGlobalFloat(kCurveStrengthHorizontal, curveStrengthHorizontal);
}

ENGINE_REGISTER_COMPONENT(WorldCurver, [](engine::FieldTable<WorldCurver>& f) {
  f.Field("curveStrength", &WorldCurver::curveStrength);
  f.Field("curveStrengthHorizontal", &WorldCurver::curveStrengthHorizontal);
  f.Field("m_CurveStrengthID", &WorldCurver::m_CurveStrengthID);
  f.Field("m_CurveStrengthIDHorizontal", &WorldCurver::m_CurveStrengthIDHorizontal);
})

}  // namespace game
