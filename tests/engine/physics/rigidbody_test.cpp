// Bodies: forces last one step, gravity pulls, solid boxes stop what falls on them and let what
// slides along them go on, kinematic bodies stay where game code puts them.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "physics_scene.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Vec3;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ForceModesChangeVelocityOnceAtTheNextStep) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedDv;  // for a force of 10 along x
    bool logsMass;
  } cases[] = {
      {"force is F*dt/m", ForceMode::FORCE, 2, 10 * 0.02f / 2, false},
      {"impulse is F/m", ForceMode::IMPULSE, 2, 5, false},
      {"velocity change ignores mass", ForceMode::VELOCITY_CHANGE, 4, 10, false},
      // As a template gives it: bad data, logged when the body wakes.
      {"zero mass is taken as 1", ForceMode::FORCE, 0, 10 * 0.02f, true},
      {"negative mass is taken as 1", ForceMode::IMPULSE, -3, 10, true},
  };
  engine::Log::SetStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearMemory();
    // Fields set inside a creation batch, before the body wakes, as a template sets them.
    world.BeginCreation();
    engine::Node* n = world.CreateNode(c.name);
    auto* body = n->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->mass = c.mass;
    world.EndCreation();
    body->AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(body->velocity.x, 0) << "nothing happens before the step";
    Steps(1);
    EXPECT_FLOAT_EQ(body->velocity.x, c.expectedDv);
    EXPECT_NEAR(n->Position().x, c.expectedDv * 0.02f, 1e-6f);
    Steps(1);
    EXPECT_FLOAT_EQ(body->velocity.x, c.expectedDv) << "a force lasts one step";
    body->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_FLOAT_EQ(body->velocity.x, 2 * c.expectedDv);
    EXPECT_EQ(engine::Log::Lines().size(), c.logsMass ? 1u : 0u) << "one line per body, not per step";
    world.Destroy(n);
  }
  engine::Log::SetStderr(true);
}

TEST_F(RigidbodyTest, GravityDragAndKinematicBodies) {
  engine::Node* falling = world.CreateNode("falling");
  auto* fall = falling->AddComponent<engine::Rigidbody>();
  engine::Node* slowed = world.CreateNode("slowed");
  auto* slow = slowed->AddComponent<engine::Rigidbody>();
  slow->useGravity = false;
  slow->drag = 5;
  slow->velocity = {0, 0, 10};
  engine::Node* held = world.CreateNode("held");
  held->SetPosition({0, 3, 0});
  auto* kin = held->AddComponent<engine::Rigidbody>();
  kin->isKinematic = true;
  kin->AddForce({0, 100, 0}, ForceMode::IMPULSE);

  Steps(50);  // one second
  EXPECT_NEAR(fall->velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling->Position().y, -9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
  EXPECT_NEAR(slow->velocity.z, 10 * std::pow(1 / (1 + 5 * 0.02f), 50), 1e-4f);
  EXPECT_EQ(held->Position(), Vec3(0, 3, 0)) << "neither gravity nor forces move a kinematic body";

  physics.SetGravity({0, 0, 0});
  const float v = fall->velocity.y;
  Steps(3);
  EXPECT_EQ(fall->velocity.y, v);

  kin->MovePosition({1, 2, 3});
  EXPECT_EQ(held->Position(), Vec3(0, 3, 0)) << "moved by the next step";
  Steps(1);
  EXPECT_EQ(held->Position(), Vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, FallingBoxLandsOnStaticBoxAndStaysThere) {
  // Far down the street, at a height floats cannot hold exactly: resting must not flicker there.
  const float top = 37.3f;
  Box("ground", {0, top - 0.35f, 1500}, {10, 0.7f, 10});
  engine::Node* crate = Box("crate", {0.3f, top + 5, 1500}, {1, 1, 1}, BodyKind::DYNAMIC);
  engine::Rigidbody& body = BodyOf(crate);
  Steps(100);
  EXPECT_NEAR(crate->Position().y, top + 0.5f, 1e-4f) << "rests on the top face";
  EXPECT_EQ(body.velocity.y, 0);
  EXPECT_EQ(crate->Position().x, 0.3f) << "pushed straight up, not sideways";
  for (int i = 0; i < 300; ++i) {
    world.Step(0.02f);
    ASSERT_NEAR(crate->Position().y, top + 0.5f, 1e-4f) << "step " << i;
    ASSERT_EQ(body.velocity.y, 0) << "step " << i;
  }
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ground: CollisionEnter crate[Untagged]",
                                               "crate: CollisionEnter ground[Untagged]"}))
      << "one enter and no exit while it rests";
}

TEST_F(RigidbodyTest, BodySlidesOverTheSeamsOfAFloorMadeOfBoxes) {
  // Registered far to near, so the next box along is always met before the one underneath: an
  // axis-of-least-penetration push taken in that order would stop the body at the first seam.
  for (int i = 9; i >= 0; --i) Box("floor" + std::to_string(i), {0, -0.5f, i * 2.0f + 1}, {4, 1, 2});
  engine::Node* runner = Box("runner", {0, 0.5f, 0.5f}, {1, 1, 1}, BodyKind::DYNAMIC);
  engine::Rigidbody& body = BodyOf(runner);
  // No friction, so it keeps its speed. The speed is picked so that at the first seam the body
  // reaches 2 mm into the next box, less than gravity sinks it into the floor in one step.
  const float speed = 1.002f / 7 / 0.02f;
  body.velocity = {0, 0, speed};
  Steps(100);
  EXPECT_FLOAT_EQ(body.velocity.z, speed);
  EXPECT_NEAR(runner->Position().z, 0.5f + speed * 2, 1e-3f);
  EXPECT_NEAR(runner->Position().y, 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, WallStopsOnlyTheVelocityIntoIt) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  Box("wall", {0, 1, 5.5f}, {20, 2, 1});  // near face at z = 5
  engine::Node* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::DYNAMIC);
  engine::Rigidbody& body = BodyOf(crate);
  body.velocity = {1, 0, 10};
  Steps(50);
  EXPECT_NEAR(crate->Position().z, 4.5f, 1e-4f);
  EXPECT_EQ(body.velocity.z, 0);
  EXPECT_FLOAT_EQ(body.velocity.x, 1) << "slides along the wall";
  EXPECT_NEAR(crate->Position().x, 1, 1e-3f);
  EXPECT_EQ(BodyOf(crate).velocity.y, 0);
}

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicOneAndIsNotPushedBack) {
  physics.SetGravity({0, 0, 0});
  engine::Node* pusher = Box("pusher", {0, 0, 0}, {1, 1, 1}, BodyKind::KINEMATIC);
  engine::Node* crate = Box("crate", {1.5f, 0, 0}, {1, 1, 1}, BodyKind::DYNAMIC);
  for (int i = 1; i <= 10; ++i) {
    pusher->SetPosition({i * 0.2f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(pusher->Position().x, 2.0f);
  EXPECT_NEAR(crate->Position().x, 3.0f, 1e-4f) << "kept just ahead of the pusher";
}

}  // namespace
}  // namespace physicstest
