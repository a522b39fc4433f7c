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

::engine::Bounds BoxCollider::Bounds() const { return BoundsUnder(GetNode().LocalToWorld()); }

::engine::Bounds BoxCollider::BoundsUnder(const Mat4& m) const {
  return ::engine::Bounds::FromCenterSize(center, glm::abs(size)).Transformed(m);
}

}  // namespace engine
