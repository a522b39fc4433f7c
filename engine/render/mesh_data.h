#pragma once
// Triangle mesh data for shapes that are not built-in primitives. Renderers share it through a
// shared_ptr to const: once handed to a renderer it does not change, so a backend may upload it
// once and key its buffers by the pointer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"

namespace engine {

struct MeshData {
  std::string name;  // for log lines
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position, or empty for flat shading
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
  Bounds bounds;                  // from RecalculateBounds

  void RecalculateBounds();
  // Index count a multiple of three, every index in range, normals matching positions.
  bool Validate(std::string& error) const;
};

}  // namespace engine
