#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/node.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, [](FieldTable<BoxCollider>& f) {
  f.Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field<bool>("isTrigger", &BoxCollider::isTrigger);
})

::engine::Bounds BoxCollider::Bounds() const { return BoundsUnder(GetNode().LocalToWorld()); }

::engine::Bounds BoxCollider::BoundsUnder(const Mat4& m) const {
  const Vec3 worldCenter = Vec3(m * Vec4(center, 1));
  const Vec3 half = glm::abs(size) * 0.5f;
  // Each world axis gathers the reach of the three carried half-axes (the matrix columns carry
  // rotation and scale together).
  Vec3 extents(0);
  for (int axis = 0; axis < 3; ++axis)
    for (int j = 0; j < 3; ++j) extents[axis] += std::fabs(m[j][axis]) * half[j];
  return {worldCenter - extents, worldCenter + extents};
}

}  // namespace engine
