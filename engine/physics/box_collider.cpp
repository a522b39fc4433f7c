/*
 * Works out a box collider's world bounds, reusing the last result until the node's world version,
 * center or size differs from the cached copy.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/node.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, [](FieldTable<BoxCollider>& f) {
  f.Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field<bool>("isTrigger", &BoxCollider::isTrigger)
      .Field<int>("layer", &BoxCollider::layer)
      .Field<int>("ignoresLayers", &BoxCollider::ignoresLayers);
})

::engine::Bounds BoxCollider::Bounds() const {
  const Node& node = GetNode();
  const Mat4& m = node.LocalToWorld();  // brings the world version up to date first
  BoundsCache& cache = boundsCache_;
  const uint32_t version = node.WorldVersion();
  // center and size are public and can be written directly, which leaves the node's version
  // unchanged, so they are compared by value.
  if (!cache.valid || cache.worldVersion != version || cache.center != center || cache.size != size) {
    cache.bounds = BoundsUnder(m);
    cache.center = center;
    cache.size = size;
    cache.worldVersion = version;
    cache.valid = true;
  }
  return cache.bounds;
}

::engine::Bounds BoxCollider::BoundsUnder(const Mat4& m) const {
  // The sign of size is dropped: (-2, 1, 1) gives the same box as (2, 1, 1).
  return ::engine::Bounds::FromCenterSize(center, glm::abs(size)).Transformed(m);
}

}  // namespace engine
