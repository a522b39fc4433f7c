// The simulated share sheet as a player meets it: it rises over a small game scene with the text,
// takes its buttons by path (through the automation driver's real input path) and the back key,
// puts a shared text on the clipboard with a short confirmation, treats a cancel as no error, and
// keeps the game's input while it shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "sdk_fixture.h"

namespace sharescreentest {

// Counts what the game's own code would see under the sheet.
class ShareGameProbe : public engine::Component {
  ENGINE_COMPONENT(ShareGameProbe)
 public:
  int backPresses = 0;
  int pointerUps = 0;  // releases the game's own code saw
  int gameButtonClicks = 0;
  void Update() override {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (input->BackPressed()) ++backPresses;
    if (input->GetPointerUp(0)) ++pointerUps;
  }
  void GameButtonClicked() { ++gameButtonClicks; }
};

ENGINE_REGISTER_COMPONENT(ShareGameProbe, [](engine::FieldTable<ShareGameProbe>& f) {
  f.Field("backPresses", &ShareGameProbe::backPresses);
})

// A game canvas with a full-screen button, and the probe.
void BuildShareGameScene(engine::World& world) {
  engine::Node* canvas = world.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>()->sortOrder = 100;
  engine::Node* button = world.CreateNode("btJogo", canvas);
  button->AddComponent<engine::RectTransform>()->Fill();
  button->AddComponent<engine::Image>();
  auto* probe = world.CreateNode("Probe")->AddComponent<ShareGameProbe>();
  button->AddComponent<engine::Button>()->onClick.Add<&ShareGameProbe::GameButtonClicked>(probe);
}

}  // namespace sharescreentest

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kShareScene = "ShareScreenTestScene";
constexpr const char* kShareText = "Run with me! https://play.example.org/pawbolt";

class ShareScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::World::HasScene(kShareScene))
      engine::World::RegisterScene(kShareScene, sharescreentest::BuildShareGameScene);
    world_ = std::make_unique<engine::World>();
    engine::InstallStandardSystems(*world_);
    world_->GetSystem<engine::Screen>()->SetSize(1280, 720);
    platform_ = &world_->AddSystem<engine::Platform>();
    sdk_ = &world_->AddSystem<engine::Sdk>();
    ASSERT_TRUE(world_->LoadSceneNow(kShareScene));
    driver_ = std::make_unique<engine::AutomationDriver>(*world_);
    recorder_ = std::make_unique<sdk_test::Recorder>(*world_, *sdk_);
    Run("frames 1");
  }
  void TearDown() override {
    recorder_.reset();
    driver_.reset();
    world_.reset();
  }

  engine::AutomationReply Run(const std::string& line) { return driver_->Run(line); }
  std::string Label(const std::string& path) {
    const engine::AutomationReply reply = Run("get label " + path);
    return reply.IsOk() ? reply.Find("value")->get<std::string>() : reply.ErrorText();
  }
  bool Shown(const char* path) {
    engine::Node* n = world_->FindPath(path);
    return n && n->ActiveInHierarchy();
  }
  sharescreentest::ShareGameProbe* Probe() {
    return world_->FindPath("Probe")->GetComponent<sharescreentest::ShareGameProbe>();
  }

  std::unique_ptr<engine::World> world_;
  engine::Platform* platform_ = nullptr;
  engine::Sdk* sdk_ = nullptr;
  std::unique_ptr<engine::AutomationDriver> driver_;
  std::unique_ptr<sdk_test::Recorder> recorder_;
};

TEST_F(ShareScreenTest, ThePlayerCompletesOrBacksOut) {
  struct Case {
    const char* name;
    const char* answer;  // a driver line
    const char* result;  // as the game hears it
    bool copied;
  };
  const Case cases[] = {
      {"share button", "click PartilhaSimulada/btPartilhar", "share SHARED", true},
      {"cancel button", "click PartilhaSimulada/btCancelar", "share CANCELLED", false},
      {"back key", "key Escape tap", "share CANCELLED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    engine::Log::ClearMemory();
    sdk_->Share().ShareText(kShareText);
    Run("seconds 3");
    // It waits for the player however long he takes.
    ASSERT_TRUE(Shown("PartilhaSimulada/btPartilhar"));
    EXPECT_EQ(Label("PartilhaSimulada/lbTexto"), kShareText);
    EXPECT_TRUE(recorder_->Lines().empty());
    const engine::AutomationReply reply = Run(c.answer);
    ASSERT_TRUE(reply.IsOk()) << reply.ErrorText();
    Run("frames 1");
    EXPECT_EQ(recorder_->Lines(), Lines{c.result});
    EXPECT_FALSE(sdk_->Share().IsOpen());
    EXPECT_FALSE(Shown("PartilhaSimulada/btPartilhar"));
    EXPECT_EQ(platform_->device.ClipboardText(), c.copied ? kShareText : "");
    EXPECT_EQ(Shown("PartilhaSimulada/aviso/lbAviso"), c.copied);
    if (c.copied) {
      EXPECT_EQ(Label("PartilhaSimulada/aviso/lbAviso"), "Copied to the clipboard");
    }
    // A cancel is one line of the log and nothing more.
    EXPECT_EQ(engine::Log::Contains("cancelled by the player"), !c.copied);
    // The game under the sheet heard neither the press nor the key.
    EXPECT_EQ(Probe()->gameButtonClicks, 0);
    EXPECT_EQ(Probe()->backPresses, 0);
    EXPECT_EQ(Probe()->pointerUps, 0) << "not even the release that answered it";
    Run("seconds 2");
    EXPECT_FALSE(Shown("PartilhaSimulada")) << "the confirmation goes after a second or two";
    // The sheet opens again for the next share.
    sdk_->Share().ShareText("again");
    Run("frames 1");
    EXPECT_EQ(Label("PartilhaSimulada/lbTexto"), "again");
  }
}

TEST_F(ShareScreenTest, APressOnTheDimmedGameGoesNowhere) {
  sdk_->Share().ShareText(kShareText);
  Run("frames 1");
  Run("pointer 640 50 down");
  Run("pointer 640 50 up");
  Run("frames 1");
  EXPECT_EQ(Probe()->gameButtonClicks, 0);
  EXPECT_TRUE(sdk_->Share().IsOpen());
  EXPECT_TRUE(sdk_->ShareSim().Answer(engine::ShareResult::CANCELLED));
  EXPECT_FALSE(sdk_->ShareSim().Answer(engine::ShareResult::SHARED)) << "one answer per sheet";
  Run("frames 2");
  EXPECT_EQ(recorder_->Lines(), Lines{"share CANCELLED"});
  Run("pointer 640 50 down");
  Run("pointer 640 50 up");
  Run("frames 1");
  EXPECT_EQ(Probe()->gameButtonClicks, 1) << "the game takes presses again once the sheet has gone";
}

TEST_F(ShareScreenTest, ASheetThatAnswersByItselfStillShowsAndCopies) {
  ASSERT_TRUE(Run("set sdk share.waitsForPlayer false").IsOk());
  ASSERT_TRUE(Run("set sdk share.latency 0.5").IsOk());
  sdk_->Share().ShareText(kShareText);
  Run("frames 2");
  EXPECT_TRUE(Shown("PartilhaSimulada/lbTexto"));
  Run("seconds 0.6");
  EXPECT_EQ(recorder_->Lines(), Lines{"share SHARED"});
  EXPECT_EQ(platform_->device.ClipboardText(), kShareText);
  EXPECT_TRUE(Shown("PartilhaSimulada/aviso"));
  EXPECT_FALSE(Shown("PartilhaSimulada/btPartilhar"));
}

}  // namespace
