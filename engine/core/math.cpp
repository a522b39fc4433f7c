#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of QuatFromEuler's y * x * z order.
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 d = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
