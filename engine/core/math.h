#pragma once
// Math types used across the engine: GLM vectors and quaternions, plus an RGBA colour.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Euler angles in degrees, applied as z, then x, then y (roll, pitch, yaw), the usual order for
// a y-up world where yaw turns along the street.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float MoveTowards(float current, float target, float maxDelta);

}  // namespace engine
