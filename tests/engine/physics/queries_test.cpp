// World bounds of box colliders, ray casts and box overlaps.

#include <gtest/gtest.h>

#include "physics_scene.h"

namespace physicstest {
namespace {

using engine::Vec3;

// Compares each component within 1e-4, because rotated corners such as 0.70711 at yaw 45 are not
// exact in floats.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class QueriesTest : public PhysicsTest {};

TEST_F(QueriesTest, BoundsFollowTheWorldTransform) {
  struct Case {
    const char* name;
    Vec3 parentScale;
    Vec3 position;  // local to the parent
    Vec3 euler;
    Vec3 scale;
    Vec3 center;
    Vec3 size;
    // Expected world bounds, with min below max even under a negative scale. In the mirrored case
    // the centre 1 times -2 gives -2 and the half size becomes 1, so x runs from -3 to -1. In the
    // last case the parent puts the box at x = 2, the roll turns 1 by 2 into 2 by 1, and doubling
    // makes it 4 wide, from 0 to 4.
    Vec3 min, max;
  } cases[] = {
      {"unit box",
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0},
       {1, 1, 1},
       {0, 0, 0},
       {1, 1, 1},
       {-.5f, -.5f, -.5f},
       {.5f, .5f, .5f}},
      {"moved, offset centre",
       {1, 1, 1},
       {1, 2, 3},
       {0, 0, 0},
       {1, 1, 1},
       {0, .5f, 0},
       {2, 1, 4},
       {0, 2, 1},
       {2, 3, 5}},
      {"scaled",
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0},
       {2, 3, 1},
       {0, 0, 0},
       {1, 1, 1},
       {-1, -1.5f, -.5f},
       {1, 1.5f, .5f}},
      {"mirrored",
       {1, 1, 1},
       {0, 0, 0},
       {0, 0, 0},
       {-2, 1, 1},
       {1, 0, 0},
       {1, 1, 1},
       {-3, -.5f, -.5f},
       {-1, .5f, .5f}},
      {"yaw 90 swaps x and z",
       {1, 1, 1},
       {0, 0, 0},
       {0, 90, 0},
       {1, 1, 1},
       {0, 0, 0},
       {2, 1, 4},
       {-2, -.5f, -1},
       {2, .5f, 1}},
      {"yaw 45 covers the corners",
       {1, 1, 1},
       {0, 0, 0},
       {0, 45, 0},
       {1, 1, 1},
       {0, 0, 0},
       {1, 1, 1},
       {-.70711f, -.5f, -.70711f},
       {.70711f, .5f, .70711f}},
      {"scale before rotation",
       {1, 1, 1},
       {0, 0, 0},
       {0, 90, 0},
       {2, 1, 1},
       {0, 0, 0},
       {1, 1, 1},
       {-.5f, -.5f, -1},
       {.5f, .5f, 1}},
      {"parent scale, roll 90",
       {2, 2, 2},
       {1, 0, 0},
       {0, 0, 90},
       {1, 1, 1},
       {0, 0, 0},
       {1, 2, 1},
       {0, -1, -1},
       {4, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* parent = world.CreateNode("parent");
    parent->SetLocalScale(c.parentScale);
    engine::Node* n = world.CreateNode("box", parent);
    n->SetLocalPosition(c.position);
    n->SetLocalEuler(c.euler);
    n->SetLocalScale(c.scale);
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->center = c.center;
    box->size = c.size;
    // No step runs after the fields are set, so Bounds has to answer from the current transform,
    // centre and size.
    const engine::Bounds b = box->Bounds();
    ExpectNear(b.min, c.min);
    ExpectNear(b.max, c.max);
    // Takes the child box along, leaving the world empty for the next case.
    world.Destroy(parent);
  }
}

TEST_F(QueriesTest, RaycastDownFindsTheNearestTopFace) {
  engine::Node* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  engine::Node* platform = Box("platform", {0, 1.75f, 0}, {2, 0.5f, 2});            // top at 2
  engine::Node* zone = Box("zone", {0, 3.5f, 0}, {2, 1, 2}, BodyKind::NONE, true);  // top at 4
  engine::Node* player = Box("player", {-5, 6, 0}, {1, 1, 1}, BodyKind::KINEMATIC);

  engine::RaycastHit hit;
  // Triggers are skipped by default, so the zone's top at 4 is ignored and the platform's top at 2
  // gives a distance of 10 - 2 = 8.
  ASSERT_TRUE(physics.RaycastDown({0, 10, 0}, 100, hit));
  EXPECT_EQ(hit.node, platform) << "the trigger and the lower ground are passed over";
  EXPECT_EQ(hit.collider, &BoxOf(platform));
  EXPECT_FLOAT_EQ(hit.distance, 8);
  EXPECT_EQ(hit.point, Vec3(0, 2, 0));
  EXPECT_EQ(hit.normal, Vec3(0, 1, 0));

  // The last argument lets triggers count, and the zone's top at 4 is now the nearest, at 10 - 4 =
  // 6.
  ASSERT_TRUE(physics.RaycastDown({0, 10, 0}, 100, hit, true));
  EXPECT_EQ(hit.node, zone);
  EXPECT_FLOAT_EQ(hit.distance, 6);

  ASSERT_TRUE(physics.RaycastDown(player->Position(), 100, hit));
  EXPECT_EQ(hit.node, ground) << "a ray from inside the player does not hit the player";

  // The platform reaches only to x = 1, so at x = 5 the ray goes on to the ground's top at 0.
  ASSERT_TRUE(physics.RaycastDown({5, 10, 0}, 100, hit));
  EXPECT_EQ(hit.point, Vec3(5, 0, 0));
  EXPECT_FALSE(physics.RaycastDown({0, 10, 0}, 7.5f, hit)) << "beyond maxDistance";
  EXPECT_FALSE(physics.RaycastDown({30, 10, 0}, 100, hit)) << "beside everything";
  // Starting exactly on a face counts as a hit at distance 0, unlike starting inside a box.
  EXPECT_TRUE(physics.RaycastDown({0, 2, 0}, 1, hit)) << "from the face itself";
  EXPECT_EQ(hit.distance, 0);
}

TEST_F(QueriesTest, RaycastAnyDirection) {
  engine::Node* wall = Box("wall", {0, 1, 10}, {4, 2, 1});  // near face at z = 9.5
  engine::RaycastHit hit;
  // The direction has length 2, yet the distance must come out in world units as 9.5 and not as
  // 4.75 multiples of it.
  ASSERT_TRUE(physics.Raycast({1, 1, 0}, {0, 0, 2}, 50, hit)) << "the direction need not be unit length";
  EXPECT_EQ(hit.node, wall);
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);
  EXPECT_EQ(hit.normal, Vec3(0, 0, -1));
  // Starts level with the wall and 3 short of its side at x = -2. While x advances by 3, z
  // advances by 0.3, so the ray enters at z = 10.3, within the wall's 9.5 to 10.5.
  ASSERT_TRUE(physics.Raycast({-5, 1, 10}, {1, 0, 0.1f}, 50, hit));
  EXPECT_EQ(hit.normal, Vec3(-1, 0, 0)) << "enters through the -x face";
  ExpectNear(hit.point, {-2, 1, 10.3f});
  EXPECT_FALSE(physics.Raycast({1, 1, 0}, {0, 0, -1}, 50, hit)) << "behind the origin";
  // A zero direction leads nowhere and must report no hit.
  EXPECT_FALSE(physics.Raycast({1, 1, 0}, {0, 0, 0}, 50, hit));
}

TEST_F(QueriesTest, OverlapBoxAppendsInRegistrationOrder) {
  engine::Node* a = Box("a", {0, 0, 0});
  Box("far", {10, 0, 0});
  engine::Node* t = Box("trigger", {1, 0, 0}, {1, 1, 1}, BodyKind::NONE, true);
  engine::Node* c = Box("c", {0, 1, 0});  // touching the query box's top counts
  std::vector<engine::Collider*> out;
  // Spans x from -0.2 to 0.7 and y up to 0.5. The trigger starts at x = 0.5 and overlaps, c starts
  // at y = 0.5 and just touches, and far begins at 9.5, well outside.
  const engine::Bounds query{{-0.2f, -0.2f, -0.2f}, {0.7f, 0.5f, 0.2f}};
  physics.OverlapBox(query, out, false);
  EXPECT_EQ(out, (std::vector<engine::Collider*>{&BoxOf(a), &BoxOf(c)}));
  // The list is not cleared between calls, so the two earlier results stay in front. The three new
  // ones follow in the order the boxes were made, with the trigger between a and c.
  physics.OverlapBox(query, out, true);
  EXPECT_EQ(out, (std::vector<engine::Collider*>{&BoxOf(a), &BoxOf(c), &BoxOf(a), &BoxOf(t), &BoxOf(c)}));
}

}  // namespace
}  // namespace physicstest
