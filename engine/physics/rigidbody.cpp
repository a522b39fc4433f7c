/*
 * Gathers what game code asks of a body between fixed steps, for the physics system to apply.
 * Enabling registers the body with the world's system, if there is one, and disabling or
 * destroying it takes it out again. Forces add up in three sums, one per mode, because mass and
 * step length enter each differently; PendingVelocityChange folds them into one change of
 * velocity.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/check.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// NaN fails the first comparison; the second refuses infinity, under which forces and impulses
// would have no effect.
bool MassOk(float mass) { return mass > 0 && std::isfinite(mass); }

}  // namespace

ENGINE_REGISTER_COMPONENT(Rigidbody, [](FieldTable<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("velocity", &Rigidbody::velocity)
      .Field("drag", &Rigidbody::drag)
      .Field("freezePositionZ", &Rigidbody::freezePositionZ);
})

Rigidbody::~Rigidbody() {
  if (system_) system_->Remove(*this);
}

void Rigidbody::OnEnable() {
  // The fields a template (or any creation batch) gave are set by now: a bad mass there is data,
  // reported once and taken as 1.
  if (!MassOk(mass) && !warnedMass_) {
    // EffectiveMass reads the same flag, so a mass reported here is quietly taken as 1 there.
    warnedMass_ = true;
    Log::Line(
        Concat("rigidbody \"", GetNode().Path(), "\": mass ", mass, " is not a positive number; using 1"));
  }
  if (auto* system = GetWorld().GetSystem<PhysicsSystem>()) system->Add(*this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->Remove(*this);
  // Otherwise forces gathered before the body was disabled would act when it is enabled again.
  ClearPending();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!ENGINE_CHECK(Finite(force), Concat("rigidbody \"", GetNode().Path(), "\": force (", force.x, ", ",
                                          force.y, ", ", force.z, ") is not a number; ignored")))
    return;
  switch (mode) {
    case ForceMode::FORCE: pendingForce_ += force; break;
    case ForceMode::IMPULSE: pendingImpulse_ += force; break;
    case ForceMode::VELOCITY_CHANGE: pendingVelocityChange_ += force; break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!ENGINE_CHECK(Finite(position),
                    Concat("rigidbody \"", GetNode().Path(), "\": move to (", position.x, ", ", position.y,
                           ", ", position.z, ") is not a number; ignored")))
    return;
  if (!system_) {
    GetNode().SetPosition(position);
    return;
  }
  // Unlike forces, targets do not add up: a second call before the step replaces the first.
  pendingMove_ = position;
  hasPendingMove_ = true;
}

float Rigidbody::EffectiveMass() const {
  if (MassOk(mass)) return mass;
  // Broken by code after the body woke (a woken body with bad data was reported already).
  if (!warnedMass_) {
    warnedMass_ = true;
    ENGINE_CHECK(false, Concat("rigidbody \"", GetNode().Path(), "\": mass ", mass,
                               " is not a positive number; using 1"));
  }
  return 1;
}

Vec3 Rigidbody::PendingVelocityChange() const {
  // AddForce still gathers for a kinematic body, but the sums count for nothing here.
  if (isKinematic) return Vec3(0);
  const float m = EffectiveMass();
  // With mass 2, a force of 10, an impulse of 4 and a velocity change of 1 give 5·Δt + 2 + 1.
  return pendingForce_ * static_cast<float>(Clock::kFixedDeltaTime) / m + pendingImpulse_ / m +
         pendingVelocityChange_;
}

void Rigidbody::ClearPending() {
  pendingForce_ = pendingImpulse_ = pendingVelocityChange_ = Vec3(0);
  hasPendingMove_ = false;
}

}  // namespace engine
