/*
 * Keeps the component on the list of its world's RenderSystem while it is enabled and takes it off
 * when disabled; a world without that system is skipped.
 */
#include "engine/render/shadow_caster.h"

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShadowCaster,
                          [](FieldTable<ShadowCaster>& f) { f.Field("disc", &ShadowCaster::disc); })

void ShadowCaster::OnEnable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Add(*this);
}

void ShadowCaster::OnDisable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
