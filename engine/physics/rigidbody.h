#pragma once
// A body the physics system moves. A dynamic body falls with gravity, takes forces, slows with
// drag and is pushed out of solid colliders, which take away its velocity into them. A kinematic
// body is moved by game code through its node's transform (or MovePosition) and never by the
// solver; it still pushes dynamic bodies and still reports triggers.
//
// The body's colliders are the ones on its node and on descendants that have no nearer body.
// Forces gathered between steps are spent by the next fixed step and then forgotten.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsSystem;

enum class ForceMode {
  FORCE,            // for one step: Δv = F·Δt/m
  IMPULSE,          // Δv = F/m
  VELOCITY_CHANGE,  // Δv = F, whatever the mass
};

class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody)
 public:
  // Must be positive. A bad value that came with the body's fields (a template) is logged once when
  // the body wakes and taken as 1; one set by code later is a programmer error (engine/core/check.h).
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  Vec3 velocity{0, 0, 0};
  float drag = 0;  // per second: v is divided by (1 + drag·Δt) every step
  // The solver pushes it out of colliders along x or y only, and forces never move it along z; game
  // code still moves it there (a runner whose z is its own run).
  bool freezePositionZ = false;

  ~Rigidbody() override;

  // hooks
  void OnEnable() override;
  void OnDisable() override;

  // operations
  // Applied at the next fixed step.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::FORCE);
  // Puts the node at `position` (world space) at the start of the next fixed step, before contacts
  // are found; at once when the body takes no part in physics (no system, or disabled).
  void MovePosition(const Vec3& position);

  // queries
  bool IsDynamic() const { return !isKinematic; }
  // The mass the solver uses: `mass`, or 1 when that is not a positive number.
  float EffectiveMass() const;
  // What the forces gathered since the last step will add to the velocity at the next one, gravity
  // not counted: a jump asked for this frame is already "rising" before physics has moved it.
  Vec3 PendingVelocityChange() const;

 private:
  friend class PhysicsSystem;
  void ClearPending();

  PhysicsSystem* system_ = nullptr;  // while registered
  Vec3 pendingForce_{0, 0, 0};
  Vec3 pendingImpulse_{0, 0, 0};
  Vec3 pendingVelocityChange_{0, 0, 0};
  Vec3 pendingMove_{0, 0, 0};
  bool hasPendingMove_ = false;
  mutable bool warnedMass_ = false;
};

}  // namespace engine
