#include "engine/core/bounds.h"

#include <cmath>
#include <limits>

namespace engine {

bool Bounds::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                     Vec3& normal) const {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0;
  for (int k = 0; k < 3; ++k) {
    const float d = direction[k];
    if (std::fabs(d) < 1e-12f) {
      // Parallel to this slab: inside it or never.
      if (origin[k] < min[k] || origin[k] > max[k]) return false;
      continue;
    }
    float t1 = (min[k] - origin[k]) / d;
    float t2 = (max[k] - origin[k]) / d;
    // Going up the axis enters through the min face, whose outward normal points down the axis.
    float sign = d > 0 ? -1.0f : 1.0f;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = k;
      nearSign = sign;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar) return false;
  }
  if (nearAxis < 0 || tNear < 0 || tFar < 0 || tNear > maxDistance) return false;
  distance = tNear;
  normal = Vec3(0);
  normal[nearAxis] = nearSign;
  return true;
}

void Bounds::Encapsulate(const Vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

Bounds Bounds::Scaled(float factor) const {
  const Vec3 c = Center();
  const Vec3 e = Extents() * std::fabs(factor);
  return {c - e, c + e};
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Centre moves with the matrix; each new half-extent is the sum of |column| contributions.
  const Vec3 c = Vec3(m * Vec4(Center(), 1));
  const Vec3 e = Extents();
  Vec3 out(0);
  for (int row = 0; row < 3; ++row)
    out[row] = std::fabs(m[0][row]) * e.x + std::fabs(m[1][row]) * e.y + std::fabs(m[2][row]) * e.z;
  return {c - out, c + out};
}

}  // namespace engine
