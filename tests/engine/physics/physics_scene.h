#pragma once
// Small scenes for the physics tests: a world with a PhysicsSystem, boxes made in one call, and a
// component that writes down every contact hook it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace physicstest {

enum class BodyKind { NONE, KINEMATIC, DYNAMIC };

// Hooks heard, in order, as "receiver: Kind other[tag]".
std::vector<std::string>& Heard();

class ContactRecorder : public engine::Component {
  ENGINE_COMPONENT(ContactRecorder)
 public:
  void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override {
    last = c;
    Note("CollisionEnter", *c.collider);
  }
  void OnCollisionExit(const engine::Collision& c) override {
    last = c;
    Note("CollisionExit", *c.collider);
  }
  engine::Collision last;

 private:
  void Note(const char* kind, engine::Collider& other);
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Heard().clear(); }

  // A box of `size` centred on `position`; a body on the same node when asked; a recorder always.
  engine::Node* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size = {1, 1, 1},
                    BodyKind body = BodyKind::NONE, bool trigger = false, engine::Node* parent = nullptr) {
    engine::Node* n = world.CreateNode(name, parent);
    n->SetPosition(position);
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (body != BodyKind::NONE)
      n->AddComponent<engine::Rigidbody>()->isKinematic = body == BodyKind::KINEMATIC;
    n->AddComponent<ContactRecorder>();
    return n;
  }
  static engine::Rigidbody& BodyOf(engine::Node* n) { return *n->GetComponent<engine::Rigidbody>(); }
  static engine::BoxCollider& BoxOf(engine::Node* n) { return *n->GetComponent<engine::BoxCollider>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }

  engine::World world;
  engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
};

}  // namespace physicstest
