#include "engine/core/math.h"

#include <cmath>

namespace engine {

namespace {

// glm::angleAxis, without the sine and cosine of a zero angle (most of a pose's angles): for +0 and
// -0 alike they are the angle's half and 1, so the quaternion is the same to the bit.
Quat MathAngleAxis(float angle, const Vec3& axis) {
  if (angle == 0) return Quat(1.0f, axis * (angle * 0.5f));
  return glm::angleAxis(angle, axis);
}

}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qx = MathAngleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = MathAngleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = MathAngleAxis(r.z, Vec3(0, 0, 1));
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
