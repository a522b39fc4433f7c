#pragma once
// The material values a renderer hands to the backend: one colour and a few flags. The backend's
// single lit shader applies the sky's ambient, the directional light and fog unless `unlit`.

#include "engine/core/math.h"

namespace engine {

struct Material {
  Color color;
  Color emission{0, 0, 0, 1};  // added after lighting
  bool unlit = false;
  bool transparent = false;  // alpha blended, drawn after the opaque ones, far to near
  bool castShadow = true;    // a flat shadow disc under it
};

}  // namespace engine
