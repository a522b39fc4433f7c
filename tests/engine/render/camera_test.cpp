// Cameras: projection round trips through the screen, the handedness of the world, and which
// camera is the main one.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace {

using engine::Vec2;
using engine::Vec3;

const Vec2 kScreen(1280, 720);

// For a unit direction, the cross product's length is the perpendicular distance from p to the
// line. The direction must therefore be normalised, and a point behind the origin can also give 0,
// so callers test the side separately.
float DistanceToRay(const Vec3& p, const Vec3& origin, const Vec3& direction) {
  return glm::length(glm::cross(p - origin, direction));
}

// One camera pose and one world point that is in view from it. The euler angles are in degrees: x
// pitches, y turns and z rolls.
struct RoundTrip {
  const char* name;
  Vec3 position;
  Vec3 euler;
  bool orthographic;
  Vec3 point;
};

TEST(Camera, WorldToScreenAndBackPassesThroughThePoint) {
  // Each point has to land strictly inside the screen. In the turned case the offset from the
  // camera is (10, 0.5, -1) and forward is +x, so the expected depth is 10.
  const RoundTrip cases[] = {
      {"straight ahead, off centre", {0, 0, 0}, {0, 0, 0}, false, {2, 1, 10}},
      {"raised and pitched down", {0, 3, -5}, {20, 0, 0}, false, {1, 0, 8}},
      {"turned right looks along +x", {5, 2, 1}, {0, 90, 0}, false, {15, 2.5f, 0}},
      {"rolled", {0, 0, 0}, {0, 0, 30}, false, {-2, 3, 20}},
      {"orthographic, looking down", {0, 10, 0}, {90, 0, 0}, true, {3, 0, 2}},
      {"orthographic, off axis", {1, 1, -3}, {0, -30, 0}, true, {-1, 2, 4}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World world;
    engine::Node* node = world.CreateNode("cam");
    node->SetPosition(c.position);
    node->SetEuler(c.euler);
    auto* camera = node->AddComponent<engine::Camera>();
    camera->orthographic = c.orthographic;

    const Vec3 screen = camera->WorldToScreenPoint(c.point, kScreen);
    // The depth is measured along forward and not as the straight distance to the point, which
    // would be larger for anything off centre.
    const float ahead = glm::dot(c.point - c.position, node->Forward());
    EXPECT_NEAR(screen.z, ahead, 1e-3f) << "z is the distance along the camera's forward";
    EXPECT_GT(screen.x, 0);
    EXPECT_LT(screen.x, kScreen.x);
    EXPECT_GT(screen.y, 0);
    EXPECT_LT(screen.y, kScreen.y);

    Vec3 origin, direction;
    // Vec2 drops the depth, so the ray is built from the pixel alone and must still pass through
    // the point.
    ASSERT_TRUE(camera->ScreenPointToRay(Vec2(screen), kScreen, origin, direction));
    EXPECT_NEAR(glm::length(direction), 1, 1e-4f);
    EXPECT_LT(DistanceToRay(c.point, origin, direction), 1e-3f);
    EXPECT_GT(glm::dot(c.point - origin, direction), 0) << "the point lies ahead along the ray";

    // Here the z from WorldToScreenPoint is passed back as well, and it picks the one point on the
    // ray at that depth.
    const Vec3 back = camera->ScreenToWorldPoint(screen, kScreen);
    EXPECT_LT(glm::length(back - c.point), 1e-3f);
  }
}

// A flipped axis would still round-trip; these pin x right, y up, +z forward and GL depth.
TEST(Camera, LeftHandedAxesAndGlDepth) {
  // The node keeps its default pose, at the origin and looking along +z, so the expected values
  // below can be read straight from the coordinates.
  engine::World world;
  auto* camera = world.CreateNode("cam")->AddComponent<engine::Camera>();
  const Vec2 centre = kScreen * 0.5f;

  const Vec3 ahead = camera->WorldToScreenPoint({0, 0, 10}, kScreen);
  EXPECT_NEAR(ahead.x, centre.x, 1e-3f);
  EXPECT_NEAR(ahead.y, centre.y, 1e-3f);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}, kScreen).x, centre.x) << "+x is to the right";
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}, kScreen).y, centre.y) << "+y is up, origin bottom left";
  EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({0, 0, -10}, kScreen).z, -10) << "behind reads negative";

  // The top edge of the view is fieldOfView / 2 above the axis.
  const float top = 10 * std::tan(glm::radians(camera->fieldOfView / 2));
  // At depth 10 the half height of the view is 10 * tan(fieldOfView / 2); a field of view of 60
  // would give about 5.77. A point at that height must land on the top row, y = 720.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 10}, kScreen).y, kScreen.y, 0.05f);

  const engine::Mat4 p = camera->ProjectionMatrix(kScreen.x / kScreen.y);
  const engine::Vec4 nearClip = p * engine::Vec4(0, 0, camera->nearClip, 1);
  const engine::Vec4 farClip = p * engine::Vec4(0, 0, camera->farClip, 1);
  // Dividing by w turns clip coordinates into normalised ones, where GL depth runs from -1 at the
  // near plane to 1 at the far plane.
  EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-3f);

  // A screen of zero width has no usable aspect ratio, so the call has to report failure through
  // its return value.
  Vec3 origin, direction;
  EXPECT_FALSE(camera->ScreenPointToRay({1, 1}, {0, 720}, origin, direction)) << "empty screen";
}

TEST(Camera, MainPrefersTheTaggedEnabledActiveCamera) {
  // The choice of main camera must be the same whether or not the world has a render system, so
  // every step is run both ways.
  for (bool withSystem : {true, false}) {
    SCOPED_TRACE(withSystem ? "with a render system" : "bare world");
    engine::World world;
    if (withSystem) world.AddSystem<engine::RenderSystem>();
    EXPECT_EQ(engine::Camera::Main(world), nullptr);

    auto* plain = world.CreateNode("plain")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(world), plain) << "no tagged camera: the first one";

    engine::Node* hiddenNode = world.CreateNode("hidden");
    hiddenNode->SetTag("MainCamera");
    hiddenNode->AddComponent<engine::Camera>();
    hiddenNode->SetActive(false);
    engine::Node* offNode = world.CreateNode("off");
    offNode->SetTag("MainCamera");
    offNode->AddComponent<engine::Camera>()->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), plain) << "tagged but inactive or disabled do not count";

    engine::Node* mainNode = world.CreateNode("main");
    mainNode->SetTag("MainCamera");
    auto* main = mainNode->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(world), main);

    // This node was created before "main", so it wins although it became active later: creation
    // order decides, not activation order.
    hiddenNode->SetActive(true);
    EXPECT_EQ(engine::Camera::Main(world), hiddenNode->GetComponent<engine::Camera>())
        << "of two tagged cameras, the one created first";

    // The camera on "off" is still disabled, so nothing usable remains and the result is null,
    // with no fallback to a disabled or inactive camera.
    mainNode->SetActive(false);
    hiddenNode->SetActive(false);
    plain->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
  }
}

}  // namespace
