#pragma once
// A box collider: a box of `size` around `center`, both in the node's local space. Its Bounds are
// the axis-aligned box around that box once carried by the node's world transform, so a rotated
// box grows to cover its corners and the node's lossy scale applies.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  // isTrigger comes from Collider

  ::engine::Bounds Bounds() const override;  // kept while the node and the box stand still
  ::engine::Bounds BoundsUnder(const Mat4& localToWorld) const;

 private:
  // Most of a street's boxes never move: the physics step asks for every one each fixed step.
  struct BoundsCache {
    ::engine::Bounds bounds;
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};
    uint32_t worldVersion = 0;
    bool valid = false;
  };
  mutable BoundsCache boundsCache_;
};

}  // namespace engine
