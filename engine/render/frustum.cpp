#include "engine/render/frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
  auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes_[0] = r3 + r0;  // left
  f.planes_[1] = r3 - r0;  // right
  f.planes_[2] = r3 + r1;  // bottom
  f.planes_[3] = r3 - r1;  // top
  f.planes_[4] = r3 + r2;  // near
  f.planes_[5] = r3 - r2;  // far
  for (Vec4& p : f.planes_) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vec4& p : planes_) {
    // The corner furthest along the plane's normal; if even it is outside, the box is.
    const Vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                   p.z >= 0 ? box.max.z : box.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
  }
  return true;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Vec4& p : planes_)
    if (p.x * point.x + p.y * point.y + p.z * point.z + p.w < 0) return false;
  return true;
}

}  // namespace engine
