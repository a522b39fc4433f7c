#pragma once
// The scene-wide look: the sky (a vertical gradient), linear fog, ambient light, the one
// directional light, and global shader values by name. The street bend reads two of those:
// "_CurveStrength" (vertical) and "_CurveStrengthHorizontal".
//
// Added to the world as a system so the game can change the look per level; the render system
// copies these values into every frame it builds.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

// The sky material: colour straight up, at the horizon and straight down, blended by view height.
struct SkyMaterial {
  Color top{0.25f, 0.52f, 0.90f, 1};
  Color horizon{0.78f, 0.88f, 0.97f, 1};
  Color bottom{0.55f, 0.62f, 0.70f, 1};
  bool operator==(const SkyMaterial&) const = default;
};

struct FogSettings {
  bool enabled = false;
  Color color{0.78f, 0.88f, 0.97f, 1};
  float start = 0;  // distance from the camera where fog begins
  float end = 300;  // distance where it is total
  // 0 before start, 1 past end, linear between.
  float Amount(float distance) const;
  // How far anything can show: past the fog's end all is fog colour, as the sky's horizon is. A
  // tenth more, for the street's bend, which moves far points after they are coloured; 0 without
  // fog (no limit).
  float DrawDistance() const { return enabled && end > 0 ? end * 1.1f : 0; }
};

struct DirectionalLight {
  Vec3 direction{-0.3f, -1.0f, 0.5f};  // the way the light travels, towards the scene
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
};

struct GlobalFloat {
  std::string name;
  float value = 0;
};

class RenderSettings : public System {
 public:
  // sky
  Color skyTop = SkyMaterial{}.top;
  Color skyHorizon = SkyMaterial{}.horizon;
  Color skyBottom = SkyMaterial{}.bottom;
  // fog, linear
  bool fogEnabled = false;
  Color fogColor = FogSettings{}.color;
  float fogStart = 0;
  float fogEnd = 300;
  // light
  Color ambientColor{0.45f, 0.47f, 0.52f, 1};
  Vec3 lightDirection = DirectionalLight{}.direction;
  Color lightColor = DirectionalLight{}.color;
  float lightIntensity = 1;

  SkyMaterial Sky() const { return {skyTop, skyHorizon, skyBottom}; }
  void SetSky(const SkyMaterial& sky);
  FogSettings Fog() const { return {fogEnabled, fogColor, fogStart, fogEnd}; }
  // Direction normalised; straight down when it was zero.
  DirectionalLight Light() const;

  // Global shader values. Setting a name that exists allocates nothing; unset names read 0.
  void SetGlobalFloat(std::string_view name, float value);
  float GetGlobalFloat(std::string_view name) const;
  bool HasGlobalFloat(std::string_view name) const;
  const std::vector<GlobalFloat>& GlobalFloats() const { return globals_; }

 private:
  std::vector<GlobalFloat> globals_;  // few names: a linear search beats hashing a string_view
};

}  // namespace engine
