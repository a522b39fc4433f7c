/*
 * Holds the look of the scene, hands it out as small value structs, and keeps named shader values
 * in a list.
 */
#include "engine/render/render_settings.h"

#include <cmath>

namespace engine {

float FogSettings::Amount(float distance) const {
  if (!enabled) return 0;
  // Avoids dividing by zero or a negative span: fog becomes a hard step at start.
  if (end <= start) return distance >= start ? 1.0f : 0.0f;
  return Clamp01((distance - start) / (end - start));
}

void RenderSettings::SetSky(const SkyMaterial& sky) {
  skyTop = sky.top;
  skyHorizon = sky.horizon;
  skyBottom = sky.bottom;
}

DirectionalLight RenderSettings::Light() const {
  const float len = glm::length(lightDirection);
  // Near-zero and non-finite lengths would give a useless direction, so these fall back to
  // straight down.
  const Vec3 dir = len > 1e-6f && std::isfinite(len) ? lightDirection / len : Vec3(0, -1, 0);
  return {dir, lightColor, lightIntensity};
}

void RenderSettings::SetGlobalFloat(std::string_view name, float value) {
  for (GlobalFloat& g : globals_)
    if (g.name == name) {
      g.value = value;
      return;
    }
  // Reached only when the name is new, so names stay unique.
  globals_.push_back({std::string(name), value});
}

float RenderSettings::GetGlobalFloat(std::string_view name) const {
  for (const GlobalFloat& g : globals_)
    if (g.name == name) return g.value;
  return 0;
}

bool RenderSettings::HasGlobalFloat(std::string_view name) const {
  for (const GlobalFloat& g : globals_)
    if (g.name == name) return true;
  return false;
}

}  // namespace engine
