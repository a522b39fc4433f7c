// The Sdk system: answers arrive at the start of a frame, before Update; the services and their
// answers outlive scene loads; the main-thread queue keeps its order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/sdk/callback_queue.h"
#include "sdk_fixture.h"
#include "support/test_support.h"

namespace {

using engine::AdFormat;

// Listens for advertisement answers the way a screen of the game does: registered while enabled.
class AdListener : public engine::Component {
  ENGINE_COMPONENT(AdListener)
 public:
  // Static, because the listeners are destroyed with their scene while the test still needs what
  // they heard. It is shared by all of them and outlives a test, so a test clears it first.
  static std::vector<std::string> heard;
  void OnEnable() override {
    GetWorld().GetSystem<engine::Sdk>()->Ads().onLoaded.Add<&AdListener::Loaded>(this);
  }
  void OnDisable() override {
    // The Sdk may be gone when a listener is disabled, so the pointer is checked here. Removing
    // the handler matters because the Sdk outlives scenes and would otherwise go on calling a
    // listener that no longer exists.
    if (auto* sdk = GetWorld().GetSystem<engine::Sdk>())
      sdk->Ads().onLoaded.Remove<&AdListener::Loaded>(this);
  }
  void Update() override {
    if (loadedThisFrame) heard.push_back(GetNode().Name() + " saw it in Update");
    // Cleared in every Update, so one answer gives one "saw it" line.
    loadedThisFrame = false;
  }
  void Loaded(const std::string& unit) {
    heard.push_back(GetNode().Name() + " heard " + unit);
    loadedThisFrame = true;
  }

 private:
  bool loadedThisFrame = false;
};
std::vector<std::string> AdListener::heard;
ENGINE_REGISTER_COMPONENT(AdListener)

void BuildSdkScene(engine::World& world) { world.CreateNode("screen")->AddComponent<AdListener>(); }
// The comma expression registers the scene while static objects are set up, before any test runs,
// and gives the constant its value of true.
[[maybe_unused]] const bool registered = (engine::World::RegisterScene("SdkTestScene", BuildSdkScene), true);

class SdkSystemTest : public sdk_test::SdkWorld {};

// An advertisement is asked for in one scene and answered in the next. One listener is kept across
// the load and the other is built anew with the scene.
TEST_F(SdkSystemTest, AnswersArriveBeforeUpdateAndOutliveSceneLoads) {
  AdListener::heard.clear();
  Sdk().AdsSim().settings.loadLatency = 0.5f;
  ASSERT_TRUE(World().LoadSceneNow("SdkTestScene"));
  engine::Node* keeper = World().CreateNode("keeper");
  keeper->AddComponent<AdListener>();
  // The kept node stays registered through the load, while the new screen registers afterwards.
  // That is why "keeper" comes before "screen" in the expected list.
  World().KeepOnLoad(keeper);
  Frames(1);

  Sdk().Ads().Initialize();
  Frames(1);
  Sdk().Ads().Load("rv", AdFormat::REWARDED);
  World().LoadScene("SdkTestScene");  // the screen that asked goes away with the old scene
  Frames(1);
  // One load from LoadSceneNow and one from LoadScene, which has been carried out by the end of
  // this frame.
  EXPECT_EQ(World().SceneLoads(), 2);
  EXPECT_EQ(World().GetSystem<engine::Sdk>(), &Sdk()) << "the same services after the load";
  EXPECT_EQ(Sdk().Ads().State("rv"), engine::AdState::LOADING);
  Seconds(0.5);

  // "screen heard rv" appears once, so the old scene's screen no longer listens. Both listeners
  // hear the answer before either runs its Update.
  EXPECT_EQ(AdListener::heard,
            (std::vector<std::string>{"keeper heard rv", "screen heard rv", "keeper saw it in Update",
                                      "screen saw it in Update"}))
      << "the new scene's screen and the kept node hear the answer, in the frame it arrives";
  EXPECT_TRUE(Sdk().Ads().IsLoaded("rv"));
}

// A plain file already has the name the services folder needs, so the folder can't be made. The
// Sdk must go on working without it and leave that file as it was.
TEST_F(SdkSystemTest, ServiceFilesStayInMemoryWhenTheFolderCannotBeMade) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("services"), "a file where the folder should be");
  engine::Sdk::Settings settings;
  settings.dataDir = dir.Path();
  // The data folder is a setting given when the Sdk is built, so the world made by SetUp is
  // replaced.
  Make(settings);
  EXPECT_TRUE(Sdk().ServicesFolder().empty());
  Sdk().ReportScreen("Menu");
  // The event still reaches the sink, which keeps it in memory.
  EXPECT_EQ(Sdk().AnalyticsSim(0).Sent().size(), 1u);
  EXPECT_EQ(testsupport::ReadFile(dir.File("services")), "a file where the folder should be");
}

TEST(CallbackQueue, DeliversByDueTimeThenPostingOrderAndNeverReenters) {
  engine::CallbackQueue queue;
  std::vector<std::string> order;
  queue.Post(0.5, [&] { order.push_back("b@0.5"); });
  queue.Post(0.2, [&] { order.push_back("a@0.2"); });
  queue.Post(0.5, [&] {
    order.push_back("c@0.5");
    queue.Post(0, [&] { order.push_back("posted inside"); });
    // Were this nested call obeyed, "posted inside" would run in the middle of the outer delivery
    // and the clock would jump to 10. The checks below find one callback still pending and the
    // time at 0.5.
    queue.Deliver(10);  // a nested delivery does nothing
  });
  queue.Post(-1, [&] { order.push_back("negative is now"); });

  queue.Deliver(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"negative is now"}));
  queue.Deliver(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"negative is now", "a@0.2", "b@0.5", "c@0.5"}));
  EXPECT_EQ(queue.Pending(), 1u) << "posted during a delivery waits for the next one";
  // The clock stays at 0.5, yet the call still delivers what is already due, so the callback
  // posted inside runs now.
  queue.Deliver(0.4);  // time never runs backwards
  EXPECT_EQ(queue.Now(), 0.5);
  EXPECT_EQ(order.back(), "posted inside");
  EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
