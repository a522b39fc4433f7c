#pragma once
// The base of every collider: a shape on a node that the physics system tests for contacts and
// ray casts. A solid collider stops dynamic bodies; a trigger only reports who entered and left.
//
// A collider belongs to the Rigidbody on its own node or the nearest ancestor (AttachedRigidbody);
// without one it is static. It takes part in physics while it is enabled on an active node: it
// joins the world's PhysicsSystem in OnEnable and leaves in OnDisable, and a world without one
// simply has no physics.
//
// Layers let data skip pairs nobody listens to: a collider is on one `layer` (0 to 30) and
// `ignoresLayers` is a bit mask of the layers it never meets (bit n for layer n). Two colliders
// make no pair at all, neither contact nor push nor event, when either ignores the other's layer
// (ray casts still see every layer).
// The defaults (layer 0, ignoring none) meet everything. The kids are on layer 1 and ignore it: a
// kid listens only for fences and the animal, never for another kid.

#include <cstdint>

#include "engine/core/bounds.h"
#include "engine/core/component.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  int layer = 0;
  int ignoresLayers = 0;

  // Whether the layers let this collider and `other` make a pair.
  bool Meets(const Collider& other) const;

  ~Collider() override;

  // hooks; a subclass that overrides them calls these too
  void OnEnable() override;
  void OnDisable() override;

  // The world-space axis-aligned box around the shape under the node's current transform.
  virtual ::engine::Bounds Bounds() const = 0;

  // The enabled Rigidbody on this node or the nearest ancestor that has one; null for a static
  // collider. A disabled body is passed over.
  Rigidbody* AttachedRigidbody() const;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;  // while registered
  uint64_t serial_ = 0;              // registration order; a fresh one on every registration
  int entryIndex_ = -1;              // this step's slot in the system's tables
};

}  // namespace engine
