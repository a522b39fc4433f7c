#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Overlaps shallower than this are float noise left by an earlier push, not contacts to settle.
constexpr float kSolveSlop = 1e-5f;

// As Collider::Meets: a layer outside 0..30 is on no bit any mask can name.
uint32_t PhysicsLayerBit(int layer) { return layer >= 0 && layer < 31 ? 1u << layer : 0u; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Gone(const Component& c) { return c.IsDestroyPending() || c.GetNode().IsDestroyPending(); }

float OverlapVolume(const Bounds& a, const Bounds& b) {
  float volume = 1;
  for (int k = 0; k < 3; ++k)
    volume *= std::max(0.0f, std::min(a.max[k], b.max[k]) - std::max(a.min[k], b.min[k]));
  return volume;
}

}  // namespace

PhysicsSystem::~PhysicsSystem() {
  for (Collider* c : colliders_) c->system_ = nullptr;
  for (Rigidbody* b : bodies_) b->system_ = nullptr;
}

void PhysicsSystem::SetGravity(const Vec3& gravity) {
  if (!ENGINE_CHECK(Finite(gravity), Concat("gravity (", gravity.x, ", ", gravity.y, ", ", gravity.z,
                                            ") is not a number; kept as it was")))
    return;
  gravity_ = gravity;
}

// ---- registration ------------------------------------------------------------------------------

void PhysicsSystem::Add(Collider& collider) {
  if (collider.system_ == this) return;
  collider.system_ = this;
  collider.serial_ = nextSerial_++;
  collider.entryIndex_ = -1;
  colliders_.push_back(&collider);
  sweepDirty_ = true;
}

// Colliders register as their objects wake, mostly while a scene is built; the lists a step fills
// grow with them at the next step, so that a step in the middle of a run (a crowd closing in, a burst of
// pickups) does not have to find room. A bunched crowd of bodies with triggers makes a dozen pairs
// per collider.
void PhysicsSystem::ReserveForColliders() {
  const size_t n = colliders_.size();
  if (n <= reservedFor_) return;
  reservedFor_ = std::max(n, reservedFor_ * 2);
  const size_t contatos = reservedFor_ * kContactsPerCollider;
  entries_.reserve(reservedFor_);
  sweep_.reserve(reservedFor_);
  nextBody_.reserve(reservedFor_ + 1);
  nextDynamic_.reserve(reservedFor_ + 1);
  nextOffCrowd_.reserve(reservedFor_ + 1);
  for (auto* list : {&pairs_, &current_}) list->reserve(contatos);
  candidates_.reserve(contatos);
  contacts_.reserve(contatos);
  exits_.reserve(contatos);
  enters_.reserve(contatos);
}

void PhysicsSystem::Remove(Collider& collider) {
  if (collider.system_ != this) return;
  collider.system_ = nullptr;
  collider.entryIndex_ = -1;
  std::erase(colliders_, &collider);
  // Silently: a collider that stops taking part hears no exit, and neither does its partner.
  std::erase_if(pairs_, [&collider](const Pair& p) { return p.a == &collider || p.b == &collider; });
  sweepDirty_ = true;
}

void PhysicsSystem::Add(Rigidbody& body) {
  if (body.system_ == this) return;
  body.system_ = this;
  bodies_.push_back(&body);
}

void PhysicsSystem::Remove(Rigidbody& body) {
  if (body.system_ != this) return;
  body.system_ = nullptr;
  std::erase(bodies_, &body);
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(World&, float dt) {
  // Here, not as colliders register: a hook that wakes a collider runs while the event lists are
  // being walked.
  ReserveForColliders();
  IntegrateBodies(dt);
  BuildEntries();
  ChooseSweepAxis();
  SortSweep();
  boxesPushed_ = false;
  SolveContacts();
  FindPairs();
  CompareWithLastStep();

  // Hooks may disable, deactivate or destroy anything, even load a scene; events hold handles and
  // each side is checked again just before it hears.
  for (size_t i = 0; i < exits_.size(); ++i) {
    DeliverSide(exits_[i], true);
    DeliverSide(exits_[i], false);
  }
  for (size_t i = 0; i < enters_.size(); ++i) {
    DeliverSide(enters_[i], true);
    DeliverSide(enters_[i], false);
  }
  exits_.clear();
  enters_.clear();
}

void PhysicsSystem::IntegrateBodies(float dt) {
  for (Rigidbody* body : bodies_) {
    if (Gone(*body)) continue;
    Node& node = body->GetNode();
    if (body->hasPendingMove_) {
      node.SetPosition(body->pendingMove_);
      body->hasPendingMove_ = false;
    }
    if (body->isKinematic) {
      body->ClearPending();
      continue;
    }
    const float mass = body->EffectiveMass();
    Vec3 v = body->velocity + body->pendingForce_ * dt / mass + body->pendingImpulse_ / mass +
             body->pendingVelocityChange_;
    body->ClearPending();
    if (body->useGravity) v += gravity_ * dt;
    if (body->drag > 0) v /= 1 + body->drag * dt;
    if (body->freezePositionZ) v.z = 0;
    body->velocity = v;
    if (v.x != 0 || v.y != 0 || v.z != 0) node.Translate(v * dt);
  }
}

void PhysicsSystem::BuildEntries() {
  entries_.resize(colliders_.size());
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    Entry& e = entries_[i];
    c->entryIndex_ = static_cast<int>(i);
    e.collider = c;
    e.live = !Gone(*c);
    if (!e.live) {
      e.body = nullptr;
      e.dynamic = false;
      continue;  // keeps its last box, so the sweep order stays sound
    }
    Rigidbody* body = c->AttachedRigidbody();
    e.body = body && body->system_ == this ? body : nullptr;
    e.trigger = c->isTrigger;
    e.layerBit = PhysicsLayerBit(c->layer);
    e.ignores = static_cast<uint32_t>(c->ignoresLayers);
    e.dynamic = e.body && !e.body->isKinematic;
    e.box = c->Bounds();
  }
}

void PhysicsSystem::ChooseSweepAxis() {
  // Sweep along the axis the boxes spread over most: along x a street is one crowd, along z it is
  // a line. The order of the previous axis is a fine start for the insertion sort.
  Vec3 sum(0), sumSquares(0);
  int count = 0;
  for (const Entry& e : entries_)
    if (e.live) {
      const Vec3 c = e.box.Center();
      sum += c;
      sumSquares += c * c;
      ++count;
    }
  if (count < 2) return;
  const Vec3 mean = sum / static_cast<float>(count);
  const Vec3 spread = sumSquares / static_cast<float>(count) - mean * mean;
  int axis = sweepAxis_;
  for (int k = 0; k < 3; ++k)
    if (spread[k] > spread[axis] * 1.5f) axis = k;  // a margin, so near-equal spreads do not flip every step
  sweepAxis_ = axis;
}

void PhysicsSystem::SortSweep() {
  if (sweepDirty_) {
    sweep_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) sweep_.push_back(static_cast<int>(i));
    sweepDirty_ = false;
  }
  // Insertion sort: the order barely changes from one step to the next, and it is stable.
  const int k = sweepAxis_;
  for (size_t i = 1; i < sweep_.size(); ++i) {
    const int moving = sweep_[i];
    const float start = entries_[moving].box.min[k];
    size_t j = i;
    for (; j > 0 && entries_[sweep_[j - 1]].box.min[k] > start; --j) sweep_[j] = sweep_[j - 1];
    sweep_[j] = moving;
  }
  LinkSweepSides();
}

void PhysicsSystem::LinkSweepSides() {
  const int n = static_cast<int>(sweep_.size());
  uint32_t ignoring = 0, meeting = 0;
  for (const Entry& e : entries_)
    if (e.live) ((e.ignores & e.layerBit) != 0 ? ignoring : meeting) |= e.layerBit;
  const uint32_t crowds = ignoring & ~meeting;
  crowdLayer_ = crowds & (~crowds + 1);  // the lowest such layer
  nextBody_.resize(sweep_.size() + 1);
  nextDynamic_.resize(sweep_.size() + 1);
  nextOffCrowd_.resize(sweep_.size() + 1);
  nextBody_[n] = nextDynamic_[n] = nextOffCrowd_[n] = n;
  int body = n, dynamic = n, offCrowd = n;
  for (int i = n - 1; i >= 0; --i) {
    nextBody_[i] = body;
    nextDynamic_[i] = dynamic;
    nextOffCrowd_[i] = offCrowd;
    const Entry& e = entries_[sweep_[i]];
    if (e.live && e.body) body = i;
    if (e.live && e.dynamic) dynamic = i;
    if (e.live && e.layerBit != crowdLayer_) offCrowd = i;
  }
}

// Visits the live pairs whose layers and boxes meet (touching counts) with a box of `side` in them, in the
// order of the full sweep: by the place of the first, then of the second.
template <class Visit>
void PhysicsSystem::Sweep(SweepSide side, Visit&& visit) const {
  const int k = sweepAxis_;
  const int k1 = (k + 1) % 3;
  const int k2 = (k + 2) % 3;
  const int n = static_cast<int>(sweep_.size());
  const std::vector<int>& next = side == SweepSide::BODY ? nextBody_ : nextDynamic_;
  for (int i = 0; i < n; ++i) {
    const Entry& a = entries_[sweep_[i]];
    if (!a.live) continue;
    // A box without the side meets only the boxes with it; a box of the crowd, only the boxes off
    // its layer.
    const bool member = side == SweepSide::BODY ? a.body != nullptr : a.dynamic;
    const std::vector<int>* chain = member ? nullptr : &next;
    if (member && crowdLayer_ != 0 && a.layerBit == crowdLayer_) chain = &nextOffCrowd_;
    const float reach = a.box.max[k] + kContactOffset;
    for (int j = chain ? (*chain)[i] : i + 1; j < n; j = chain ? (*chain)[j] : j + 1) {
      const Entry& b = entries_[sweep_[j]];
      if (b.box.min[k] > reach) break;
      // Layers that ignore each other (a crowd of kids bunched on the animal) make no pair.
      if (!b.live || (a.ignores & b.layerBit) != 0 || (b.ignores & a.layerBit) != 0) continue;
      if (b.box.min[k1] > a.box.max[k1] + kContactOffset || a.box.min[k1] > b.box.max[k1] + kContactOffset ||
          b.box.min[k2] > a.box.max[k2] + kContactOffset || a.box.min[k2] > b.box.max[k2] + kContactOffset)
        continue;
      visit(sweep_[i], sweep_[j]);
    }
  }
}

void PhysicsSystem::SolveContacts() {
  candidates_.clear();
  Sweep(SweepSide::DYNAMIC, [this](int i, int j) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    if (a.trigger || b.trigger || (!a.dynamic && !b.dynamic)) return;
    if (a.body && a.body == b.body) return;
    candidates_.push_back({i, j});
  });
  if (candidates_.empty()) return;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* body = bodies_[i];
    if (!body->isKinematic && !Gone(*body)) SolveBody(*body);
  }
}

void PhysicsSystem::SolveBody(Rigidbody& body) {
  contacts_.clear();
  for (const Candidate& c : candidates_) {
    int own, other;
    if (entries_[c.a].body == &body) {
      own = c.a;
      other = c.b;
    } else if (entries_[c.b].body == &body) {
      own = c.b;
      other = c.a;
    } else {
      continue;
    }
    contacts_.push_back({own, other, OverlapVolume(entries_[own].box, entries_[other].box)});
  }
  // Biggest overlap first: the floor a body stands on lifts it before the edge of the next floor
  // box, which it then no longer touches, can stop it.
  std::sort(contacts_.begin(), contacts_.end(), [](const Contact& x, const Contact& y) {
    if (x.volume != y.volume) return x.volume > y.volume;
    if (x.other != y.other) return x.other < y.other;
    return x.own < y.own;
  });

  Node& node = body.GetNode();
  for (const Contact& c : contacts_) {
    float depth, sign;
    const int axis =
        LeastAxis(entries_[c.own].box, entries_[c.other].box, depth, sign, !body.freezePositionZ);
    if (depth <= kSolveSlop) continue;  // apart, or already pushed out by an earlier contact
    Rigidbody* otherBody = entries_[c.other].dynamic ? entries_[c.other].body : nullptr;
    Vec3 push(0);
    push[axis] = sign * (otherBody ? depth * 0.5f : depth);
    node.Translate(push);
    ShiftBody(body, push);
    if (body.velocity[axis] * sign < 0) body.velocity[axis] = 0;
    if (otherBody) {
      otherBody->GetNode().Translate(-push);
      ShiftBody(*otherBody, -push);
      if (otherBody->velocity[axis] * sign > 0) otherBody->velocity[axis] = 0;
    }
  }
}

void PhysicsSystem::ShiftBody(const Rigidbody& body, const Vec3& delta) {
  boxesPushed_ = true;
  for (Entry& e : entries_)
    if (e.body == &body) {
      e.box.min += delta;
      e.box.max += delta;
    }
}

void PhysicsSystem::FindPairs() {
  // Pushed bodies have moved; when none was, the order and its chains stand as they are.
  if (boxesPushed_) SortSweep();
  boxesPushed_ = false;
  current_.clear();
  Sweep(SweepSide::BODY, [this](int i, int j) {
    PairKind kind;
    if (!Classify(entries_[i], entries_[j], kind)) return;
    Collider* a = entries_[i].collider;
    Collider* b = entries_[j].collider;
    if (a->serial_ > b->serial_) std::swap(a, b);
    current_.push_back({a, b, a->serial_, b->serial_, kind});
  });
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
  });
}

int PhysicsSystem::LeastAxis(const Bounds& receiver, const Bounds& other, float& depth, float& sign,
                             bool alongZ) {
  static constexpr int kOrder[3] = {1, 0, 2};
  int best = 1;
  depth = std::numeric_limits<float>::infinity();
  sign = 1;
  for (int k : kOrder) {
    if (k == 2 && !alongZ) continue;
    const float down = receiver.max[k] - other.min[k];  // push the receiver down the axis by this
    const float up = other.max[k] - receiver.min[k];    // or up it by this
    const float d = std::min(down, up);
    if (d < depth) {
      depth = d;
      best = k;
      sign = up <= down ? 1.0f : -1.0f;
    }
  }
  return best;
}

// ---- queries -----------------------------------------------------------------------------------

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                            bool includeTriggers) const {
  if (!ENGINE_CHECK(
          Finite(origin) && Finite(direction) && maxDistance >= 0 && !std::isnan(maxDistance),
          Concat("ray cast from (", origin.x, ", ", origin.y, ", ", origin.z, ") along (", direction.x, ", ",
                 direction.y, ", ", direction.z, ") for ", maxDistance, " is not a ray")))
    return false;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const Vec3 d = direction / length;
  bool found = false;
  float best = maxDistance;
  for (Collider* c : colliders_) {
    if (Gone(*c) || (c->isTrigger && !includeTriggers)) continue;
    float t;
    Vec3 normal;
    if (!c->Bounds().Raycast(origin, d, best, t, normal)) continue;
    if (found && t >= best) continue;  // a tie goes to the earlier registration
    found = true;
    best = t;
    hit.collider = c;
    hit.node = &c->GetNode();
    hit.point = origin + d * t;
    hit.normal = normal;
    hit.distance = t;
  }
  return found;
}

bool PhysicsSystem::RaycastDown(const Vec3& origin, float maxDistance, RaycastHit& hit,
                                bool includeTriggers) const {
  return Raycast(origin, Vec3(0, -1, 0), maxDistance, hit, includeTriggers);
}

void PhysicsSystem::OverlapBox(const Bounds& box, std::vector<Collider*>& out, bool includeTriggers) const {
  for (Collider* c : colliders_) {
    if (Gone(*c) || (c->isTrigger && !includeTriggers)) continue;
    if (c->Bounds().Intersects(box)) out.push_back(c);
  }
}

}  // namespace engine
