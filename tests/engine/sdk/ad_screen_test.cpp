// The simulated advertisement as a player meets it: the house advertisement covers a small game
// scene, counts down, takes the close button (by path, through the automation driver's real input
// path), rewards only when watched to the end, holds the game's input and sound while it shows, and
// outlives a scene load.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/component_type.h"
#include "engine/engine.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "sdk_fixture.h"

namespace adscreentest {

// What the game's own code sees of the input, frame by frame.
class AdGameProbe : public engine::Component {
  ENGINE_COMPONENT(AdGameProbe)
 public:
  bool space = false;        // Space held, as of the last Update
  int touches = 0;           // touches, as of the last Update
  int pressesSeen = 0;       // frames in which any key, button or touch went down
  int gameButtonClicks = 0;  // clicks on the game's full-screen button under the advertisement
  // space and touches are overwritten on each Update, while pressesSeen adds up, so tests compare
  // it with an earlier reading.
  void Update() override {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    space = input->GetKey(engine::Key::SPACE);
    touches = input->TouchCount();
    // Adds at most one a frame, however many keys, buttons or touches went down in it.
    pressesSeen += input->AnyKeyDown() ? 1 : 0;
  }
  void GameButtonClicked() { ++gameButtonClicks; }
};

ENGINE_REGISTER_COMPONENT(AdGameProbe, [](engine::FieldTable<AdGameProbe>& f) {
  f.Field("space", &AdGameProbe::space);
  f.Field("touches", &AdGameProbe::touches);
})

// A game canvas with a full-screen button, and the probe.
void BuildAdGameScene(engine::World& world) {
  engine::Node* canvas = world.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>()->sortOrder = 100;
  engine::Node* button = world.CreateNode("btJogo", canvas);
  // Filling the canvas puts this button under every point of the advertisement, so a press that
  // leaks through it shows up as a click.
  button->AddComponent<engine::RectTransform>()->Fill();
  button->AddComponent<engine::Image>();
  // The probe sits on a root node of its own, where the fixture finds it by the path "Probe", and
  // must exist before the button's click can be bound to it.
  auto* probe = world.CreateNode("Probe")->AddComponent<AdGameProbe>();
  button->AddComponent<engine::Button>()->onClick.Add<&AdGameProbe::GameButtonClicked>(probe);
}

}  // namespace adscreentest

namespace {

using engine::AdFormat;
using Lines = std::vector<std::string>;

constexpr const char* kScene = "AdScreenTestScene";

class AdScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene registration is static and outlasts the world, and SetUp runs many times in one
    // process, so the scene is registered only once.
    if (!engine::World::HasScene(kScene))
      engine::World::RegisterScene(kScene, adscreentest::BuildAdGameScene);
    world_ = std::make_unique<engine::World>();
    engine::InstallStandardSystems(*world_);
    world_->GetSystem<engine::Screen>()->SetSize(1280, 720);
    engine::Sdk::Settings settings;
    // With no latency, initialising and loading are each done after the single frame the fixture
    // runs for them. The scripts below count on the other two values: "seconds 1" reaches the
    // moment the close button may be used, and "seconds 3.1" passes the end of the show.
    settings.ads.initLatency = 0;
    settings.ads.loadLatency = 0;
    settings.ads.showDuration = 3;
    settings.ads.skipAfter = 1;
    // The world owns the Sdk; sdk_ only points at it and is good for as long as world_ lives.
    sdk_ = &world_->AddSystem<engine::Sdk>(settings);
    ASSERT_TRUE(world_->LoadSceneNow(kScene));
    driver_ = std::make_unique<engine::AutomationDriver>(*world_);
    // Listens before Initialize is called; the Clear below then drops whatever starting up
    // reported, so tests see only their own advertisement's lines.
    recorder_ = std::make_unique<sdk_test::Recorder>(*world_, *sdk_);
    sdk_->Ads().Initialize();
    Run("frames 1");
    recorder_->Clear();
  }
  void TearDown() override {
    // The recorder and the driver were built on references to the world, so they go before it.
    // Resetting an empty pointer does nothing, so calling this more than once is harmless.
    recorder_.reset();
    driver_.reset();
    world_.reset();
  }

  // Loads the unit and shows it, as the game would; the advertisement is on screen from the next frame.
  void LoadAndShow(const std::string& unit, AdFormat format) {
    sdk_->Ads().Load(unit, format);
    Run("frames 1");
    // A failure here returns from this helper only: Show is not called, but the calling test
    // carries on.
    ASSERT_TRUE(sdk_->Ads().IsLoaded(unit));
    sdk_->Ads().Show(unit);
    Run("frames 1");
  }
  engine::AutomationReply Run(const std::string& line) { return driver_->Run(line); }
  std::string Label(const std::string& path) {
    const engine::AutomationReply reply = Run("get label " + path);
    // On failure the error text takes the label's place, so a failed comparison prints the reason.
    return reply.IsOk() ? reply.Find("value")->get<std::string>() : reply.ErrorText();
  }
  engine::Node* Overlay() { return world_->FindPath(engine::AdOverlay::kRootName); }
  // The overlay's nodes are kept and used again by the next show, so finding the root is not
  // enough; it must also be active.
  bool OverlayShown() { return Overlay() && Overlay()->ActiveInHierarchy(); }
  adscreentest::AdGameProbe* Probe() {
    // Looked up on each call, because loading the scene again builds another probe.
    return world_->FindPath("Probe")->GetComponent<adscreentest::AdGameProbe>();
  }
  // This is the simulator's own settings object, not a copy, so changes take effect on the running
  // SDK.
  engine::LocalAds::Settings& Settings() { return sdk_->AdsSim().settings; }

  std::unique_ptr<engine::World> world_;
  engine::Sdk* sdk_ = nullptr;
  std::unique_ptr<engine::AutomationDriver> driver_;
  std::unique_ptr<sdk_test::Recorder> recorder_;
};

// Each row plays one advertisement from the show on, with driver lines, and ends with it gone.
TEST_F(AdScreenTest, EveryWayAnAdvertisementLeavesTheScreen) {
  struct Case {
    const char* name;
    AdFormat format;
    std::function<void(engine::LocalAds::Settings&)> settings;
    std::vector<std::string> script;
    Lines expected;
  };
  // With a show of 3 seconds, closing at 1 second gives only the closed line, while 3.1 seconds
  // gives the reward first and then the close. Where the close is lost the expected list is empty,
  // yet the advertisement must still leave the screen.
  const std::vector<Case> cases = {
      {"rewarded, watched to the end",
       AdFormat::REWARDED,
       [](auto&) {},
       {"seconds 3.1"},
       {"rewarded u 1 reward", "closed u (not loaded)"}},
      {"rewarded, closed early",
       AdFormat::REWARDED,
       [](auto&) {},
       {"seconds 1", "click AnuncioSimulado/btFechar"},
       {"closed u (not loaded)"}},
      {"interstitial, watched to the end",
       AdFormat::INTERSTITIAL,
       [](auto&) {},
       {"seconds 3.1"},
       {"closed u (not loaded)"}},
      {"interstitial, closed once its button may be used",
       AdFormat::INTERSTITIAL,
       [](auto&) {},
       {"seconds 1", "click AnuncioSimulado/btFechar"},
       {"closed u (not loaded)"}},
      {"rewarded, waiting at its end for the close button",
       AdFormat::REWARDED,
       [](auto& s) { s.closesByItself = false; },
       {"seconds 10", "click AnuncioSimulado/btFechar"},
       {"rewarded u 1 reward", "closed u (not loaded)"}},
      {"rewarded, closed early, reward due after the close",
       AdFormat::REWARDED,
       [](auto& s) { s.rewardAfterClose = true; },
       {"seconds 1", "click AnuncioSimulado/btFechar", "frames 2"},
       {"closed u (not loaded)"}},
      {"rewarded, closed at its end, reward after the close",
       AdFormat::REWARDED,
       [](auto& s) { s.rewardAfterClose = true, s.closesByItself = false; },
       {"seconds 3.1", "click AnuncioSimulado/btFechar", "frames 2"},
       {"closed u (not loaded)", "rewarded u 1 reward"}},
      {"rewarded, its close lost",
       AdFormat::REWARDED,
       [](auto& s) { s.closeNeverArrives = true; },
       {"seconds 1", "click AnuncioSimulado/btFechar", "frames 10"},
       {}},
      {"rewarded, closed early, every callback twice",
       AdFormat::REWARDED,
       [](auto& s) { s.callbackRepeats = 2; },
       {"seconds 1", "click AnuncioSimulado/btFechar"},
       {"closed u (not loaded)", "closed u (not loaded)"}},
      {"interstitial, its close lost",
       AdFormat::INTERSTITIAL,
       [](auto& s) { s.closeNeverArrives = true; },
       {"seconds 3.1", "frames 10"},
       {}},
      {"rewarded, the player always skips",
       AdFormat::REWARDED,
       [](auto& s) { s.userSkipsRewarded = true; },
       {"seconds 3.1"},
       {"closed u (not loaded)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is made once for the whole test, so each row rebuilds the world by hand to start
    // with default settings and no advertisement. The first pass discards the world the framework
    // set up, and the last row's world is left for the framework to tear down.
    TearDown();
    SetUp();
    // Must come after SetUp, which creates the SDK with the defaults, and before the load, so that
    // the whole life of the advertisement follows the row's settings.
    c.settings(Settings());
    LoadAndShow("u", c.format);
    EXPECT_TRUE(OverlayShown()) << "no house advertisement on screen";
    // Repeated callbacks would double these lines as well, so the exact list is checked only when
    // each arrives once.
    if (Settings().callbackRepeats == 1) {
      EXPECT_EQ(recorder_->Lines(), (Lines{"loaded u", "opened u"}));
    }
    // Drops the loaded and opened lines, so a row's expected list holds only what its script
    // brings about.
    recorder_->Clear();
    for (const std::string& line : c.script) {
      const engine::AutomationReply reply = Run(line);
      EXPECT_TRUE(reply.IsOk()) << line << ": " << reply.ErrorText();
    }
    EXPECT_EQ(recorder_->Lines(), c.expected);
    // Checked in every row, including those whose close callback never arrives: the SDK may not
    // stay in the showing state for want of it.
    EXPECT_FALSE(sdk_->Ads().IsShowing());
    EXPECT_FALSE(OverlayShown()) << "the house advertisement stayed after its ad left";
  }
}

TEST_F(AdScreenTest, CountdownNoticeAndProgressRunInUnscaledTime) {
  // At this scale about 3 real seconds move the game clock by some 0.0003, well below the 0.01
  // allowed at the end. A countdown run on game time would hardly move.
  world_->Time().SetTimeScale(0.0001f);  // a paused game still sees its advertisement count down
  const double gameClock = world_->Time().Time();
  LoadAndShow("rv", AdFormat::REWARDED);
  Run("seconds 0.5");
  // The seconds left are rounded up: 2.5 left reads 3, and after another second 1.5 left reads 2.
  EXPECT_EQ(Label("AnuncioSimulado/lbContagem"), "3");
  EXPECT_EQ(Label("AnuncioSimulado/selo/lbSelo"), "REWARDED");
  Run("seconds 1");
  EXPECT_EQ(Label("AnuncioSimulado/lbContagem"), "2");
  EXPECT_EQ(Label("AnuncioSimulado/lbAviso"), "Reward in 2 s  \xC2\xB7  closing now forfeits it");
  const auto* bar =
      world_->FindPath("AnuncioSimulado/barraProgresso/preenchimento")->GetComponent<engine::Image>();
  // Half of the 3 seconds has gone, so the bar is at 0.5. The tolerance of 0.02 is 0.06 seconds of
  // the show, which leaves room for whole frames.
  EXPECT_NEAR(bar->FillAmount(), 1.5f / 3.0f, 0.02f);

  // Brings the total to 3.1 seconds, just past the end, so the reward and the close both arrive.
  Run("seconds 1.6");
  EXPECT_EQ(recorder_->Lines(),
            (Lines{"loaded rv", "opened rv", "rewarded rv 1 reward", "closed rv (not loaded)"}));
  EXPECT_LT(world_->Time().Time() - gameClock, 0.01);
}

TEST_F(AdScreenTest, AnInterstitialsCloseButtonWaitsForItsSkipDelay) {
  LoadAndShow("it", AdFormat::INTERSTITIAL);
  // At 0.4 of the 1 second delay, 0.6 remains, which the notice rounds up to 1.
  Run("seconds 0.4");
  EXPECT_EQ(Label("AnuncioSimulado/selo/lbSelo"), "AD");
  EXPECT_EQ(Label("AnuncioSimulado/lbAviso"), "You can close this in 1 s");
  const engine::AutomationReply early = Run("click AnuncioSimulado/btFechar");
  EXPECT_FALSE(early.IsOk());
  EXPECT_NE(early.ErrorText().find("AnuncioSimulado/btFechar is not interactable"), std::string::npos)
      << early.ErrorText();
  // Even a press that reaches it anyway (a finger already down) closes nothing before its time.
  EXPECT_FALSE(sdk_->AdsSim().CloseShown());
  EXPECT_TRUE(sdk_->Ads().IsShowing());
  // Now 1.0 second in, so the delay is over and 2 of the 3 seconds remain.
  Run("seconds 0.6");
  EXPECT_EQ(Label("AnuncioSimulado/lbAviso"), "Ends in 2 s  \xC2\xB7  you may close it now");
  EXPECT_TRUE(Run("click AnuncioSimulado/btFechar").IsOk());
  EXPECT_EQ(recorder_->Lines(), (Lines{"loaded it", "opened it", "closed it (not loaded)"}));
}

TEST_F(AdScreenTest, TheGamesInputAndSoundAreHeldWhileItShows) {
  auto* audio = world_->GetSystem<engine::AudioSystem>();
  // The cast is unchecked and relies on this world's audio system running on the null backend,
  // whose event list the test reads.
  auto& backend = static_cast<engine::NullAudioBackend&>(audio->Backend());
  world_->GetSystem<engine::AudioLibrary>()->Add(engine::AudioClip::Silent("music", 100));
  auto* music = world_->FindPath("Probe")->AddComponent<engine::AudioSource>();
  music->clip = "music";
  music->Play();
  Run("frames 3");
  // Throws away the events from starting the music, so the list compared at the end holds only
  // what the advertisement caused.
  backend.TakeEvents();
  // Space stays down through the whole advertisement and is let go only near the end, which shows
  // both that the game loses sight of it and that it comes back without a new press.
  Run("key Space down");
  Run("frames 1");
  ASSERT_TRUE(Probe()->space);
  LoadAndShow("rv", AdFormat::REWARDED);
  Run("frames 1");
  EXPECT_FALSE(Probe()->space) << "the game saw a key held under the advertisement";
  EXPECT_TRUE(audio->Held());
  // Both readings are taken with the hold already in place, so any later change means something
  // got through to the game.
  const double musicAt = music->Time();
  const int pressesBefore = Probe()->pressesSeen;
  Run("key A tap");
  // The centre of the 1280 by 720 screen, where the game's own button lies under the
  // advertisement. The touch count is read before the touch ends, while a leak would still be
  // visible.
  Run("touch 3 640 360 began");
  EXPECT_EQ(Probe()->touches, 0);
  Run("touch 3 640 360 ended");
  // Waits out the skip delay, since the driver refuses to click a button that is not interactable.
  Run("seconds 1");
  EXPECT_TRUE(Run("click AnuncioSimulado/btFechar").IsOk());
  EXPECT_EQ(Probe()->pressesSeen, pressesBefore) << "a press under the advertisement reached the game";
  EXPECT_EQ(Probe()->gameButtonClicks, 0) << "the press on the close button reached the game's button";
  EXPECT_FALSE(sdk_->Ads().IsShowing());
  EXPECT_NEAR(music->Time(), musicAt, 1e-9) << "the game's music played on under the advertisement";
  // The probe and the music only catch up when a frame runs, so the release is checked one frame
  // after the close.
  Run("frames 1");
  EXPECT_TRUE(Probe()->space) << "the key still held came back once the advertisement had gone";
  EXPECT_FALSE(audio->Held());
  // One pause and one resume for the whole show: the hold acts on the voice when it begins and
  // ends, not on each frame.
  EXPECT_EQ(backend.TakeEvents(), (std::vector<std::string>{"audio pause voice=0", "audio resume voice=0"}));
  EXPECT_GT(music->Time(), musicAt) << "the music goes on afterwards";
  Run("key Space up");
  Run("click btJogo");
  EXPECT_EQ(Probe()->gameButtonClicks, 1) << "the game's own button works again";
}

TEST_F(AdScreenTest, ItOutlivesASceneLoadAndDrawsAboveEveryCanvas) {
  LoadAndShow("rv", AdFormat::REWARDED);
  // The load is only asked for here and happens while the frames below run. It makes the count 2,
  // as SetUp loaded the scene once already.
  world_->LoadScene(kScene);
  Run("frames 2");
  EXPECT_EQ(world_->SceneLoads(), 2);
  ASSERT_TRUE(OverlayShown());
  auto* ui = world_->GetSystem<engine::UISystem>();
  // The game's button covers this point too, so the answer tells which of the two is on top.
  const engine::Node* target = ui->PointerTarget({640, 360});
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target == Overlay() || target->IsDescendantOf(Overlay())) << target->Path();
  std::vector<engine::UIDrawItem> items;
  ui->BuildDrawList(items);
  ASSERT_FALSE(items.empty());
  // The list is in drawing order, so its last item lies above all others, the game's canvas with
  // its sort order of 100 included.
  EXPECT_TRUE(items.back().node->IsDescendantOf(Overlay())) << "drawn last: " << items.back().node->Path();
  // Searching back from position 0 can match only at the start, so this tests for a prefix and
  // accepts children such as Canvas/btJogo.
  EXPECT_TRUE(items.front().node->Path().rfind("Canvas", 0) == 0) << "the game's canvas is drawn first";
  Run("seconds 1");
  EXPECT_TRUE(Run("click AnuncioSimulado/btFechar").IsOk());
  EXPECT_EQ(recorder_->Lines(), (Lines{"loaded rv", "opened rv", "closed rv (not loaded)"}));
  // The next show uses the same nodes.
  LoadAndShow("rv", AdFormat::REWARDED);
  // A second root of this name would mean that the later show had built another overlay instead of
  // using the first again.
  std::vector<engine::Node*> roots;
  for (engine::Node* root : world_->Roots())
    if (root->Name() == engine::AdOverlay::kRootName) roots.push_back(root);
  EXPECT_EQ(roots.size(), 1u);
}

}  // namespace
