#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
  // Normally OnDisable has already left the system; this covers a collider freed without it.
  if (system_) system_->Remove(*this);
}

void Collider::OnEnable() {
  if (auto* system = GetWorld().GetSystem<PhysicsSystem>()) system->Add(*this);
}

void Collider::OnDisable() {
  if (system_) system_->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // An exact type test instead of dynamic_cast: the system asks this for every collider each step.
  const TypeInfo& bodyType = Rigidbody::StaticType();
  for (const Node* n = &GetNode(); n; n = n->Parent())
    for (const auto& c : n->Components())
      if (&c->Type() == &bodyType && c->Enabled() && !c->IsDestroyPending())
        return static_cast<Rigidbody*>(c.get());
  return nullptr;
}

bool Collider::Meets(const Collider& other) const {
  // A layer outside 0..30 is on no bit any mask can name: it meets everything.
  const auto bit = [](int layer) { return layer >= 0 && layer < 31 ? 1 << layer : 0; };
  return (ignoresLayers & bit(other.layer)) == 0 && (other.ignoresLayers & bit(layer)) == 0;
}

}  // namespace engine
