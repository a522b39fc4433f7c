// Pairs across steps and the contact hooks.

#include <algorithm>

#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

bool PhysicsSystem::Classify(const Entry& a, const Entry& b, PairKind& kind) {
  if (a.body && a.body == b.body) return false;  // parts of one body; the sweep saw to the layers
  if (a.trigger || b.trigger) {
    kind = PairKind::TRIGGER;
    return a.body || b.body;
  }
  kind = PairKind::COLLISION;
  return a.dynamic || b.dynamic;
}

PhysicsSystem::EventKind PhysicsSystem::EnterOf(PairKind kind) {
  return kind == PairKind::TRIGGER ? EventKind::TRIGGER_ENTER : EventKind::COLLISION_ENTER;
}

PhysicsSystem::EventKind PhysicsSystem::ExitOf(PairKind kind) {
  return kind == PairKind::TRIGGER ? EventKind::TRIGGER_EXIT : EventKind::COLLISION_EXIT;
}

void PhysicsSystem::CompareWithLastStep() {
  // Both lists are sorted by serials: one merge finds what started and what ended.
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current_.size()) {
    const Pair* before = i < pairs_.size() ? &pairs_[i] : nullptr;
    const Pair* now = j < current_.size() ? &current_[j] : nullptr;
    int order;  // <0: only before, >0: only now
    if (!now)
      order = -1;
    else if (!before)
      order = 1;
    else if (before->serialA != now->serialA)
      order = before->serialA < now->serialA ? -1 : 1;
    else if (before->serialB != now->serialB)
      order = before->serialB < now->serialB ? -1 : 1;
    else
      order = 0;

    if (order <= 0) {
      const bool ended = order < 0 || before->kind != now->kind;
      // A party on its way to destruction leaves silently, like a disabled one.
      const bool bothLive = entries_[before->a->entryIndex_].live && entries_[before->b->entryIndex_].live;
      if (ended && bothLive) AddEvent(exits_, ExitOf(before->kind), *before);
      if (order == 0 && before->kind != now->kind) AddEvent(enters_, EnterOf(now->kind), *now);
      ++i;
      if (order == 0) ++j;
    } else {
      AddEvent(enters_, EnterOf(now->kind), *now);
      ++j;
    }
  }
  pairs_.swap(current_);
}

void PhysicsSystem::AddEvent(std::vector<Event>& list, EventKind kind, const Pair& pair) {
  const Entry& a = entries_[pair.a->entryIndex_];
  const Entry& b = entries_[pair.b->entryIndex_];
  Event e;
  e.kind = kind;
  e.a = pair.a;
  e.b = pair.b;
  e.serialA = pair.serialA;
  e.serialB = pair.serialB;
  e.bodyA = a.body;
  e.bodyB = b.body;
  float depth, sign;
  const int axis = LeastAxis(a.box, b.box, depth, sign);
  e.normal[axis] = sign;
  // The middle of the shared region; on an axis where the boxes are apart, the middle of the gap.
  e.point = (glm::max(a.box.min, b.box.min) + glm::min(a.box.max, b.box.max)) * 0.5f;
  e.penetration = std::max(0.0f, depth);
  list.push_back(e);
}

void PhysicsSystem::DeliverSide(const Event& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  if (!self || !other) return;
  // Still the registration the event was found for: not disabled (and maybe enabled again), not
  // deactivated, not destroyed by an earlier hook.
  auto selfLive = [&] {
    return self->system_ == this && self->serial_ == (sideA ? e.serialA : e.serialB) &&
           !self->IsDestroyPending() && self->GetNode().ActiveInHierarchy() &&
           !self->GetNode().IsDestroyPending();
  };
  if (!selfLive()) return;

  Collision collision;
  collision.collider = other;
  collision.node = &other->GetNode();
  collision.rigidbody = (sideA ? e.bodyB : e.bodyA).Get();
  collision.normal = sideA ? e.normal : -e.normal;
  collision.point = e.point;
  collision.penetration = e.penetration;

  Node& node = self->GetNode();
  CallHooks(node, e.kind, *other, collision);
  Rigidbody* body = (sideA ? e.bodyA : e.bodyB).Get();
  if (body && &body->GetNode() != &node && selfLive()) CallHooks(body->GetNode(), e.kind, *other, collision);
}

void PhysicsSystem::CallHooks(Node& node, EventKind kind, Collider& other, const Collision& collision) {
  // By index and count: a hook may add components, which hear the next contact.
  const size_t count = node.Components().size();
  for (size_t i = 0; i < count && i < node.Components().size(); ++i) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
    Component& c = *node.Components()[i];
    if (!c.Enabled() || c.IsDestroyPending()) continue;
    switch (kind) {
      case EventKind::TRIGGER_ENTER: c.OnTriggerEnter(other); break;
      case EventKind::TRIGGER_EXIT: c.OnTriggerExit(other); break;
      case EventKind::COLLISION_ENTER: c.OnCollisionEnter(collision); break;
      case EventKind::COLLISION_EXIT: c.OnCollisionExit(collision); break;
    }
  }
}

}  // namespace engine
