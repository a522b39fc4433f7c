#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix (GL clip space,
// -w <= x, y, z <= w), for culling boxes.

#include "engine/core/bounds.h"
#include "engine/core/math.h"

namespace engine {

class Frustum {
 public:
  static Frustum FromMatrix(const Mat4& viewProjection);
  // False only when the box lies wholly outside one plane: boxes near a corner may pass, which is
  // the safe side for culling.
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vec3& point) const;

 private:
  Vec4 planes_[6];  // xyz normal pointing inside, w offset
};

}  // namespace engine
