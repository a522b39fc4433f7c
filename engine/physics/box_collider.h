#pragma once
// A box collider: a box of `size` around `center`, both in the node's local space. Its Bounds are
// the axis-aligned box around that box once carried by the node's world transform, so a rotated
// box grows to cover its corners and the node's lossy scale applies.

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  // isTrigger comes from Collider

  ::engine::Bounds Bounds() const override;
  ::engine::Bounds BoundsUnder(const Mat4& localToWorld) const;
};

}  // namespace engine
