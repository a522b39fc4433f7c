#pragma once
// An axis-aligned box for culling and for what the game asks about a renderer's size. Render keeps
// its own small box so that it does not depend on physics.

#include "engine/core/math.h"

namespace engine {

struct RenderBounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  static RenderBounds FromCenterSize(const Vec3& center, const Vec3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const RenderBounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
  void Encapsulate(const Vec3& p);
  // Grown (or shrunk) about its centre; a negative factor counts as its size.
  RenderBounds Scaled(float factor) const;
  // The axis-aligned box around this one once carried by `m`: exact for translation and scale,
  // conservative for rotations.
  RenderBounds Transformed(const Mat4& m) const;
};

}  // namespace engine
