#pragma once
// Rigid bodies, box colliders, contacts and ray casts, one fixed step at a time.
//
// How a step works (OnFixedStep, after every component's FixedUpdate):
//   1. Bodies. Pending MovePosition targets are applied. Each dynamic body spends its pending
//      forces (FORCE as F·Δt/m, IMPULSE as F/m, VELOCITY_CHANGE as is), gains gravity·Δt when it
//      uses gravity, is slowed by drag and moves its node by velocity·Δt. Kinematic bodies are
//      left where game code put them.
//   2. Boxes. Every collider's world box is taken once; a list kept sorted on the box minimum
//      along one axis (insertion sort, nearly sorted from the step before) is swept to find boxes
//      that meet. The axis is x unless the boxes spread clearly more along another (a street runs
//      along z).
//   3. Solid contacts. For each dynamic body, its overlaps with other solid colliders are settled
//      biggest first (so a body sliding over the seam between two floor boxes is lifted by the one
//      it stands on and never caught on the edge of the next): it is pushed out along the axis of
//      least penetration and loses its velocity into the contact. Two dynamic bodies share the
//      push. Kinematic and static colliders do not move.
//   4. Pairs. Boxes closer than kContactOffset count as touching, so a body resting on the floor
//      stays in contact. Trigger pairs need a body on either side (kinematic counts); solid pairs
//      need a dynamic body on either side; two colliders of one body never pair. The pairs are
//      compared with the step before: exits first, then enters, each in registration order.
//   5. Hooks. The events are collected before any hook runs, then delivered to every enabled
//      component of the collider's node and, when it is another node, of its body's node. A
//      collider that an earlier hook disabled, deactivated or destroyed hears nothing more this
//      step; its partner still hears the enter it was due (a coin that switches itself off when
//      touched is still seen by the player).
//
// Colliders and bodies join the system when they are enabled, so the system is added to the world
// before the scene is built; in a world without one they do nothing.
// A collider that is disabled, deactivated or destroyed leaves its pairs silently (no exit), so
// enabling it again gives a fresh enter. Order is registration order throughout, so one script
// always gives one result. The tables live in vectors that keep their capacity: a warm step
// allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

class PhysicsSystem : public System {
 public:
  // Boxes this close still touch, for contact events.
  static constexpr float kContactOffset = 0.001f;

  PhysicsSystem() = default;
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  const Vec3& Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);  // a gravity that is not a number is a programmer error

  void OnFixedStep(World& world, float dt) override;

  // queries
  // The nearest collider the ray enters within maxDistance; colliders the ray starts inside are
  // passed over. A zero direction hits nothing; an origin, direction or distance that is not a
  // number (or a negative distance) is a programmer error and hits nothing either.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               bool includeTriggers = true) const;
  bool RaycastDown(const Vec3& origin, float maxDistance, RaycastHit& hit,
                   bool includeTriggers = false) const;
  // Appends every collider whose box meets `box` (touching counts), in registration order.
  void OverlapBox(const Bounds& box, std::vector<Collider*>& out, bool includeTriggers) const;

  size_t ColliderCount() const { return colliders_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  // Trigger and solid pairs in contact as of the last step.
  size_t PairCount() const { return pairs_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  enum class PairKind : uint8_t { TRIGGER, COLLISION };
  enum class EventKind : uint8_t { TRIGGER_ENTER, TRIGGER_EXIT, COLLISION_ENTER, COLLISION_EXIT };

  // One collider in this step.
  struct Entry {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;  // a body taking part in this step, else null
    Bounds box;
    uint32_t layerBit = 0;  // the layers as Collider::Meets reads them
    uint32_t ignores = 0;
    bool live = false;  // not on its way to destruction
    bool trigger = false;
    bool dynamic = false;
  };
  // Two colliders in contact, the one registered first as `a`.
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    PairKind kind = PairKind::TRIGGER;
  };
  struct Candidate {
    int a = 0;  // entry indices
    int b = 0;
  };
  struct Contact {
    int own = 0;  // entry of the body's collider
    int other = 0;
    float volume = 0;
  };
  // Handles, not pointers: a hook may even load a scene and free everything.
  struct Event {
    EventKind kind = EventKind::TRIGGER_ENTER;
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    Vec3 normal{0, 0, 0};  // as `a` hears it
    Vec3 point{0, 0, 0};
    float penetration = 0;
  };

  // for Collider and Rigidbody
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // the step (physics_system.cpp)
  void IntegrateBodies(float dt);
  void BuildEntries();
  void ChooseSweepAxis();
  void SortSweep();
  // Which boxes a pair needs on one side at least: every pair a step uses has a body on one side
  // (a solid contact to settle, a dynamic one), so the boxes without one are never swept against
  // each other; a street is mostly such boxes.
  enum class SweepSide : uint8_t { BODY, DYNAMIC };
  void LinkSweepSides();
  template <class Visit>
  void Sweep(SweepSide side, Visit&& visit) const;
  void SolveContacts();
  void SolveBody(Rigidbody& body);
  void ShiftBody(const Rigidbody& body, const Vec3& delta);
  // The axis along which `receiver` leaves `other` soonest: the depth to push (negative when
  // apart: minus the gap) and the sign of the way out. Ties prefer y, then x, then z.
  static int LeastAxis(const Bounds& receiver, const Bounds& other, float& depth, float& sign,
                       bool alongZ = true);

  void FindPairs();

  // pairs and hooks (physics_system_contacts.cpp)
  static bool Classify(const Entry& a, const Entry& b, PairKind& kind);
  static EventKind EnterOf(PairKind kind);
  static EventKind ExitOf(PairKind kind);
  void CompareWithLastStep();
  void AddEvent(std::vector<Event>& list, EventKind kind, const Pair& pair);
  void DeliverSide(const Event& e, bool sideA);
  static void CallHooks(Node& node, EventKind kind, Collider& other, const Collision& collision);

  // Room kept in a step's lists per registered collider (see ReserveForColliders).
  static constexpr size_t kContactsPerCollider = 16;
  void ReserveForColliders();

  Vec3 gravity_{0, -9.81f, 0};
  size_t reservedFor_ = 0;
  uint64_t nextSerial_ = 1;
  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;    // registration order
  std::vector<Entry> entries_;        // parallel to colliders_, rebuilt each step
  std::vector<int> sweep_;            // entry indices by min along the sweep axis
  // For each place in sweep_, the next place holding a live entry with a body / a dynamic body
  // (sweep_.size() when none); rebuilt with each sort.
  std::vector<int> nextBody_;
  std::vector<int> nextDynamic_;
  // A layer every live collider on which ignores it (the kids'), as a bit, or 0; and for each place,
  // the next place holding a live entry off that layer: such a box sweeps past its own layer.
  uint32_t crowdLayer_ = 0;
  std::vector<int> nextOffCrowd_;
  int sweepAxis_ = 0;
  bool sweepDirty_ = true;
  bool boxesPushed_ = false;  // a contact moved a box since the sweep was last sorted
  std::vector<Candidate> candidates_;
  std::vector<Contact> contacts_;
  std::vector<Pair> pairs_;  // in contact after the last step, sorted by serials
  std::vector<Pair> current_;
  std::vector<Event> exits_;
  std::vector<Event> enters_;
};

}  // namespace engine
