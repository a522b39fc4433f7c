#pragma once
// An axis-aligned box: what a collider covers, what a renderer is culled by, what a ray is tested
// against. Touching boxes intersect, and a point on a face is contained.

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  static Bounds FromCenterSize(const Vec3& center, const Vec3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  // Grown by `amount` on every side.
  Bounds Expanded(float amount) const { return {min - Vec3(amount), max + Vec3(amount)}; }

  // Slab test of a ray with a unit `direction`. A ray that starts inside the box misses it (so a
  // ray cast from inside a body does not hit that body); one that starts on a face hits at 0.
  // On a hit, `distance` is along the ray and `normal` is the outward normal of the face entered.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
               Vec3& normal) const;

  void Encapsulate(const Vec3& p);
  // Grown (or shrunk) about its centre; a negative factor counts as its size.
  Bounds Scaled(float factor) const;
  // The axis-aligned box around this one once carried by `m`: exact for translation and scale,
  // conservative for rotations.
  Bounds Transformed(const Mat4& m) const;
};

}  // namespace engine
