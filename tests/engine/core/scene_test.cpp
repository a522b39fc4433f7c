// Scenes are built by name at the end of a frame; marked nodes survive; finding by tag, path and name.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/world.h"

namespace {

// A process-wide singleton the way the game's are: the second copy destroys itself.
class Survivor : public engine::Component {
  ENGINE_COMPONENT(Survivor)
 public:
  // Shared by every World in the process, so a value left over from one test would make the next
  // world's first Survivor destroy itself.
  static Survivor* instance;
  void Awake() override {
    if (instance && instance != this) {
      // Returning here skips KeepOnLoad and leaves instance on the first copy. The duplicate's
      // node is still there until the end of the frame.
      GetWorld().Destroy(&GetNode());
      return;
    }
    instance = this;
    GetWorld().KeepOnLoad(&GetNode());
  }
  void OnDestroy() override {
    // The duplicate runs this too. Without the comparison, its destruction would clear the pointer
    // while the first copy is still alive.
    if (instance == this) instance = nullptr;
  }
};
Survivor* Survivor::instance = nullptr;
ENGINE_REGISTER_COMPONENT(Survivor)

int builds = 0;

// Audio is a root of its own, outside Nivel, so keeping it over a load does not keep the level as
// well.
void BuildLevel(engine::World& world) {
  ++builds;
  engine::Node* root = world.CreateNode("Nivel");
  engine::Node* a = world.CreateNode("Ruas", root);
  engine::Node* coin = world.CreateNode("Moeda", a);
  coin->SetTag("Moeda");
  world.CreateNode("Audio")->AddComponent<Survivor>();
}

// The comma operator turns the registration into an initializer, so the scene is known before the
// tests run.
[[maybe_unused]] const bool registered = (engine::World::RegisterScene("TestLevel", BuildLevel), true);

TEST(Scene, LoadsAtFrameEndAndKeepsSurvivors) {
  builds = 0;
  {
    engine::World world;
    ASSERT_TRUE(world.LoadSceneNow("TestLevel"));
    // A Ref turns false when its node is destroyed, where a raw pointer would dangle in the checks
    // after the load.
    engine::Ref<engine::Node> oldLevel = world.FindPath("Nivel");
    engine::Ref<Survivor> keeper = Survivor::instance;
    ASSERT_TRUE(keeper);

    world.LoadScene("TestLevel");
    EXPECT_TRUE(oldLevel) << "the load waits for the end of the frame";
    // The queued load runs at the end of this Step. It replaces Nivel and builds a second Audio,
    // whose Awake finds instance taken.
    world.Step(0.016f);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldLevel);
    EXPECT_TRUE(world.FindPath("Nivel"));
    EXPECT_TRUE(keeper) << "the marked node lives on";
    world.Step(0.016f);  // the new copy destroyed itself at the end of the previous frame
    int copies = 0;
    world.FindUniqueName("Audio", &copies);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Survivor::instance, keeper.Get());
    EXPECT_EQ(world.SceneLoads(), 2);
  }
  // The world has gone out of scope, so the keeper's OnDestroy must have run despite its mark.
  EXPECT_EQ(Survivor::instance, nullptr);
}

TEST(Scene, UnknownSceneIsRefused) {
  engine::World world;
  EXPECT_FALSE(world.LoadSceneNow("Nada"));
  world.LoadScene("Nada");
  EXPECT_FALSE(world.SceneLoadPending());
}

// A builder that cannot build what its scene needs fails that load, and only that one.
TEST(Scene, BuilderCanFailItsLoad) {
  // Static, so the lambda can read it without a capture and the registered builder never refers to
  // a dead local.
  static bool fail = true;
  engine::World::RegisterScene("Falha", [](engine::World& w) {
    w.CreateNode("Parte");
    if (fail) w.FailSceneLoad("no configuration");
  });
  engine::World world;
  EXPECT_FALSE(world.LoadSceneNow("Falha"));
  EXPECT_EQ(world.SceneLoadFailure(), "no configuration");
  fail = false;
  EXPECT_TRUE(world.LoadSceneNow("Falha"));
  EXPECT_EQ(world.SceneLoadFailure(), "");
}

TEST(Find, ByTagPathAndUniqueName) {
  engine::World world;
  engine::Node* canvas = world.CreateNode("Canvas");
  engine::Node* panel = world.CreateNode("panelMenu", canvas);
  engine::Node* bt = world.CreateNode("btJogar", panel);
  engine::Node* other = world.CreateNode("panelLoja", canvas);
  world.CreateNode("lbTitulo", panel);
  world.CreateNode("lbTitulo", other);
  bt->SetTag("Botao");

  EXPECT_EQ(world.FindPath("Canvas/panelMenu/btJogar"), bt);
  EXPECT_EQ(canvas->Find("panelMenu/btJogar"), bt);
  EXPECT_EQ(world.FindPath("Canvas/nada"), nullptr);
  EXPECT_EQ(bt->Path(), "Canvas/panelMenu/btJogar");
  EXPECT_EQ(world.FindUniqueName("btJogar"), bt);
  int count = 0;
  // Two nodes share this name. The lookup returns null rather than picking one, and count tells
  // that apart from no match.
  EXPECT_EQ(world.FindUniqueName("lbTitulo", &count), nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(world.FindPathOrName("btJogar"), bt);
  EXPECT_EQ(world.FindWithTag("Botao"), bt);
  // btJogar itself stays switched on; its inactive parent is what hides it from the tag search.
  panel->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Botao"), nullptr) << "tags find active nodes only";
  EXPECT_EQ(world.FindPath("Canvas/panelMenu/btJogar"), bt) << "paths reach inactive nodes";
}

TEST(Transform, WorldAndLocalAgreeThroughParents) {
  engine::World world;
  engine::Node* parent = world.CreateNode("p");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEuler({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  engine::Node* child = world.CreateNode("c", parent);
  child->SetLocalPosition({0, 0, 1});  // one unit ahead of the parent, which faces +x
  // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position adds 10, giving x = 12.
  engine::Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(child->Forward().x, 1, 1e-4);

  // SetPosition takes world coordinates: an offset of 4 along z becomes local x = -2 under the
  // parent's yaw and scale.
  child->SetPosition({10, 0, 4});
  EXPECT_NEAR(child->Position().z, 4, 1e-4);
  child->SetParent(nullptr);  // keeps where it is
  EXPECT_NEAR(child->Position().z, 4, 1e-4);
  EXPECT_NEAR(child->LossyScale().x, 2, 1e-4);

  engine::Node* eye = world.CreateNode("eye");
  eye->SetPosition({0, 0, 0});
  eye->LookAt({0, 0, -5});
  EXPECT_NEAR(eye->Forward().z, -1, 1e-4);
  EXPECT_NEAR(eye->Up().y, 1, 1e-4);

  engine::Node* grand = world.CreateNode("g", child);
  EXPECT_FALSE(child->IsDescendantOf(grand));
  EXPECT_TRUE(grand->IsDescendantOf(child));  // parenting child under grand is a programmer error
}

TEST(Time, FixedStepsFollowGameTimeAndDeltaIsCapped) {
  engine::World world;
  world.Step(0.05f);
  // Steps of 0.02 fit twice into 0.05 and leave 0.01. The next frame has 0.06 to spend, three more
  // steps, reaching 0.10.
  EXPECT_NEAR(world.Time().FixedTime(), 0.04, 1e-6);
  world.Step(0.05f);
  EXPECT_NEAR(world.Time().FixedTime(), 0.10, 1e-6);
  world.Time().SetTimeScale(0.5f);
  world.Step(0.1f);
  EXPECT_NEAR(world.Time().DeltaTime(), 0.05, 1e-6);
  EXPECT_NEAR(world.Time().UnscaledDeltaTime(), 0.1, 1e-6);
  world.Time().SetTimeScale(1);
  world.Step(5.0f);  // a long hitch does not fast-forward the game
  EXPECT_NEAR(world.Time().DeltaTime(), engine::Clock::kMaxDeltaTime, 1e-6);
  EXPECT_EQ(world.Time().FrameCount(), 4u);
}

}  // namespace
