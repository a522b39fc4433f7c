#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody, [](FieldTable<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("velocity", &Rigidbody::velocity)
      .Field("drag", &Rigidbody::drag);
})

Rigidbody::~Rigidbody() {
  if (system_) system_->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (auto* system = GetWorld().GetSystem<PhysicsSystem>()) system->Add(*this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->Remove(*this);
  ClearPending();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::FORCE: pendingForce_ += force; break;
    case ForceMode::IMPULSE: pendingImpulse_ += force; break;
    case ForceMode::VELOCITY_CHANGE: pendingVelocityChange_ += force; break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!system_) {
    GetNode().SetPosition(position);
    return;
  }
  pendingMove_ = position;
  hasPendingMove_ = true;
}

float Rigidbody::EffectiveMass() const {
  if (mass > 0 && std::isfinite(mass)) return mass;
  if (!warnedMass_) {
    warnedMass_ = true;
    Log::Line(Concat("rigidbody \"", GetNode().Path(), "\": mass ", mass,
                     " is not a positive number; using 1"));
  }
  return 1;
}

Vec3 Rigidbody::PendingVelocityChange() const {
  if (isKinematic) return Vec3(0);
  const float m = EffectiveMass();
  return pendingForce_ * static_cast<float>(Clock::kFixedDeltaTime) / m + pendingImpulse_ / m +
         pendingVelocityChange_;
}

void Rigidbody::ClearPending() {
  pendingForce_ = pendingImpulse_ = pendingVelocityChange_ = Vec3(0);
  hasPendingMove_ = false;
}

}  // namespace engine
