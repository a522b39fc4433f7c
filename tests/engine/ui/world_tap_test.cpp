// A press that no UI graphic catches goes into the world: OnTap() on the node under it.

#include <gtest/gtest.h>

#include "engine/core/component_type.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

class TapCounter : public engine::Component {
  ENGINE_COMPONENT(TapCounter)
 public:
  int taps = 0;
  void OnTap() override { ++taps; }
};
ENGINE_REGISTER_COMPONENT(TapCounter)

class WorldTapTest : public ::testing::Test, public uitest::UIScene {
 protected:
  WorldTapTest() {
    world.AddSystem<engine::PhysicsSystem>();
    engine::Node* cam = world.CreateNode("Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 1, -10});  // looking along +z at the box
    cam->AddComponent<engine::Camera>();

    engine::Node* box = world.CreateNode("box");
    box->SetPosition({0, 1, 0});
    box->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    counter = box->AddComponent<TapCounter>();
    off = box->AddComponent<TapCounter>();
    off->SetEnabled(false);
  }
  TapCounter* counter = nullptr;
  TapCounter* off = nullptr;
};

TEST_F(WorldTapTest, PressOffTheUIFallsThroughToTheWorld) {
  const engine::Vec2 centre(960, 540);
  AddButton("corner", nullptr, {0, 0}, {100, 100});  // UI elsewhere on screen
  Click(centre);
  EXPECT_EQ(counter->taps, 1) << "one tap per press, not per release";
  EXPECT_EQ(off->taps, 0) << "disabled components hear no taps";
  EXPECT_FALSE(ui.IsPointerOnUI(0));

  Click({50, 50});  // on the button: the UI keeps it
  EXPECT_EQ(counter->taps, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"corner.press", "corner.release", "corner.click"}));

  Click({1800, 100});  // nothing there, in the UI or the world
  EXPECT_EQ(counter->taps, 1);

  // A full-screen panel, even a see-through one, takes the press from the world.
  engine::Node* panel = AddImage("panel", nullptr, {0, 0}, {1920, 1080});
  panel->GetComponent<engine::Image>()->color.a = 0;
  input.QueueTouch(2, centre, engine::TouchPhase::BEGAN);
  Frame();
  EXPECT_TRUE(ui.IsPointerOnUI(2));
  input.QueueTouch(2, centre, engine::TouchPhase::ENDED);
  Frame();
  EXPECT_EQ(counter->taps, 1);
}

}  // namespace
