// Simulated advertisements: load, show, reward and close in order, timed in unscaled seconds, and
// every way a load or a show can fail.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "sdk_fixture.h"

namespace {

using engine::AdFormat;
using engine::AdState;
using Lines = std::vector<std::string>;

// Each test sets the simulator's knobs through Settings(), asks through Ads() as a game would,
// steps the world by Frames() or Seconds(), and compares what the recorder heard with a list of
// lines. Whole lists are compared, so an extra, missing or misplaced callback fails a test as
// surely as a wrong one. Answers arrive only while the world is stepped, so a check placed
// straight after a call sees the state before any answer.
class AdsTest : public sdk_test::SdkWorld {
 protected:
  engine::LocalAds::Settings& Settings() { return Sdk().AdsSim().settings; }
  engine::AdsService& Ads() { return Sdk().Ads(); }
  // Brings the service to the point where loads are accepted: one frame, then the configured
  // latency, so the answer to Initialize() has come. The recorder is cleared last, which is why
  // the expected lists in most tests do not begin with "ads initialised". Anything that must act
  // on the initialisation itself has to be set before this call.
  void InitializeNow() {
    Ads().Initialize();
    Frames(1);
    Seconds(Settings().initLatency);
    Rec().Clear();
  }
};

TEST_F(AdsTest, RewardedLoadShowRewardCloseInOrderInUnscaledTime) {
  Settings().loadLatency = 0.5f;
  Settings().showDuration = 2.0f;
  // At this scale the roughly 2.65 s stepped below amount to about 0.0003 s of game time. A
  // latency or show duration counted on the scaled clock would never run out here.
  World().Time().SetTimeScale(0.0001f);  // the pause screen's scale
  InitializeNow();

  const double asked = Now();
  Ads().Load("rv", AdFormat::REWARDED);
  EXPECT_EQ(Ads().State("rv"), AdState::LOADING);
  // 0.45 s falls short of the 0.5 s latency and the further 0.1 s passes it, so the two state
  // checks bracket the moment of the answer.
  Seconds(0.45);
  EXPECT_EQ(Ads().State("rv"), AdState::LOADING) << "answered before its latency";
  Seconds(0.1);
  ASSERT_EQ(Ads().State("rv"), AdState::LOADED);
  const sdk_test::Recorder::Entry* loaded = Rec().Find("loaded rv");
  ASSERT_NE(loaded, nullptr);
  // Answers are handed out on frames, so one may come up to a frame after it is due; the extra
  // 1e-6 absorbs rounding of the clock.
  EXPECT_NEAR(loaded->time - asked, 0.5, sdk_test::kFrame + 1e-6);

  const double shown = Now();
  Ads().Show("rv");
  EXPECT_EQ(Ads().State("rv"), AdState::SHOWING) << "a shown advertisement no longer counts as loaded";
  EXPECT_TRUE(Ads().IsShowing());
  Seconds(2.1);

  EXPECT_EQ(Rec().Lines(),
            (Lines{"loaded rv", "opened rv", "rewarded rv 1 reward", "closed rv (not loaded)"}))
      << "the reward comes before the close, and the ad has left the screen when it closes";
  EXPECT_NEAR(Rec().Find("closed rv")->time - shown, 2.0, sdk_test::kFrame + 1e-6);
  // Reward and close fall due at the same moment and share a frame. Only the order of the recorded
  // lines tells which came first.
  EXPECT_EQ(Rec().Find("rewarded rv")->frame, Rec().Find("closed rv")->frame);
  EXPECT_LT(World().Time().Time(), 0.01) << "the game clock stood nearly still all along";
  EXPECT_FALSE(Ads().IsShowing());

  const engine::LocalAds::UnitStats stats = Sdk().AdsSim().Stats("rv");
  EXPECT_EQ(stats.loads, 1);
  EXPECT_EQ(stats.shows, 1);
  EXPECT_EQ(stats.rewards, 1);
  EXPECT_EQ(stats.closes, 1);
}

TEST_F(AdsTest, SkippedRewardedVideoClosesWithoutReward) {
  Settings().loadLatency = 0;
  Settings().showDuration = 1.0f;
  Settings().userSkipsRewarded = true;
  InitializeNow();
  Ads().Load("rv", AdFormat::REWARDED);
  // Even with zero latency the answer needs a frame to arrive; without this step the show would
  // find nothing loaded.
  Frames(1);
  Ads().Show("rv");
  Seconds(1.1);
  EXPECT_EQ(Rec().Lines(), (Lines{"loaded rv", "opened rv", "closed rv (not loaded)"}));
  EXPECT_EQ(Sdk().AdsSim().Stats("rv").rewards, 0);
}

TEST_F(AdsTest, InterstitialOpensAndClosesAndIsUsedUp) {
  Settings().loadLatency = 0.2f;
  Settings().showDuration = 0.5f;
  InitializeNow();
  Ads().Load("inter", AdFormat::INTERSTITIAL);
  Seconds(0.25);
  ASSERT_TRUE(Ads().IsLoaded("inter"));
  Ads().Show("inter");
  Seconds(0.6);
  // The first show used the advertisement up at 0.5 s and 0.6 s have passed, so this one is
  // refused for want of a loaded advertisement, not because the screen is taken.
  Ads().Show("inter");  // nothing loaded any more
  Frames(1);
  EXPECT_EQ(Rec().Lines(), (Lines{"loaded inter", "opened inter", "closed inter (not loaded)",
                                  "show failed inter NOT_LOADED"}));
}

// Each row makes one load fail; the unit is left without an advertisement.
TEST_F(AdsTest, LoadFailures) {
  struct Case {
    const char* name;
    std::function<void(engine::LocalAds::Settings&)> fault;
    bool initialise;
    std::string unit;
    AdFormat format;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no fill at all", [](auto& s) { s.fillRate = 0; }, true, "rv", AdFormat::REWARDED,
       "load failed rv NO_FILL"},
      {"fail next load", [](auto& s) { s.failNextLoads = 1; }, true, "rv", AdFormat::REWARDED,
       "load failed rv NO_FILL"},
      {"offline", [](auto& s) { s.offline = true; }, true, "rv", AdFormat::REWARDED,
       "load failed rv NETWORK"},
      {"before initialise", [](auto&) {}, false, "rv", AdFormat::REWARDED, "load failed rv NOT_INITIALISED"},
      {"empty unit id", [](auto&) {}, true, "", AdFormat::INTERSTITIAL, "load failed  INVALID_REQUEST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a newly made SDK, so a failure still armed or a line recorded in one
    // row cannot reach the next. The settings must therefore be written after this call.
    Make();
    Settings().loadLatency = 0.3f;
    // The "before initialise" row skips this step, and its load must still be answered, with
    // NOT_INITIALISED.
    if (c.initialise) InitializeNow();
    // The fault is applied after initialising, so that it bears on the load alone.
    c.fault(Settings());
    Ads().Load(c.unit, c.format);
    Seconds(0.35);
    EXPECT_EQ(Rec().Lines(), Lines{c.expected});
    EXPECT_EQ(Ads().State(c.unit), AdState::NOT_LOADED);
  }
}

TEST_F(AdsTest, FailNextLoadCountsDownThenLoadsFill) {
  Settings().loadLatency = 0;
  // The counter is spent one load at a time: the first two requests end in NO_FILL and the third
  // finds it at zero. Setting it before InitializeNow() is fine, as initialising does not use it
  // up.
  Settings().failNextLoads = 2;
  InitializeNow();
  for (int i = 0; i < 3; ++i) {
    Ads().Load("rv", AdFormat::REWARDED);
    Frames(1);
  }
  EXPECT_EQ(Rec().Lines(), (Lines{"load failed rv NO_FILL", "load failed rv NO_FILL", "loaded rv"}));
}

TEST_F(AdsTest, FillRateUsesItsOwnSeededGenerator) {
  // Plays 200 loads with the given seed and returns one character per load, '1' for a fill and '0'
  // for none, so two runs can be compared as strings.
  auto run = [this](uint64_t seed) {
    Make();
    Settings().loadLatency = 0;
    Settings().fillRate = 0.5f;
    Settings().seed = seed;
    InitializeNow();
    std::string outcomes;
    for (int i = 0; i < 200; ++i) {
      Ads().Load("rv", AdFormat::REWARDED);
      Frames(1);
      outcomes += Ads().IsLoaded("rv") ? '1' : '0';
      // A filled unit is shown and closed at once, so the next round again starts from an empty
      // unit.
      if (Ads().IsLoaded("rv")) {
        Settings().showDuration = 0;
        Ads().Show("rv");
        Frames(2);
      }
    }
    return outcomes;
  };
  engine::Random::Seed(42);
  // Notes what the game's generator yields first after seed 42. The generator is then reseeded and
  // the advertisements run; a single draw taken from it by them would shift the sequence and
  // change the number compared below.
  const uint32_t expectedNext = engine::Random::NextU32();
  engine::Random::Seed(42);
  const std::string first = run(7);
  EXPECT_EQ(engine::Random::NextU32(), expectedNext) << "ad traffic moved the game's random sequence";
  EXPECT_EQ(run(7), first) << "the same seed gives the same fills";
  EXPECT_NE(run(8), first);
  const auto filled = std::count(first.begin(), first.end(), '1');
  // 200 loads at a fill rate of one half should give about 100 fills, with a standard deviation
  // near 7. The bounds of 70 and 130 lie more than four deviations away, so they catch a rate that
  // is ignored or badly off without depending on the exact sequence.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
}

TEST_F(AdsTest, ShowFailures) {
  Settings().loadLatency = 0;
  Settings().showDuration = 5;
  InitializeNow();
  Ads().Show("never-loaded");
  Ads().Load("a", AdFormat::INTERSTITIAL);
  Ads().Load("b", AdFormat::REWARDED);
  Frames(1);
  // Both units are loaded by now, so the refusal of "b" can only come from "a" holding the screen
  // for its 5 s.
  Ads().Show("a");
  Ads().Show("b");  // while "a" is on screen
  Frames(1);
  EXPECT_EQ(Ads().State("b"), AdState::LOADED) << "a refused show keeps the advertisement";
  Seconds(5);
  // Armed only after "a" has closed, so the failure strikes the show of "b". Together the two
  // shows of "b" set the rule: a refusal leaves the advertisement loaded, while a failure during
  // the show spends it.
  Settings().failNextShows = 1;
  Ads().Show("b");
  Frames(1);
  EXPECT_EQ(Rec().Lines(),
            (Lines{"show failed never-loaded NOT_LOADED", "loaded a", "loaded b", "opened a",
                   "show failed b ALREADY_SHOWING", "closed a (not loaded)", "show failed b INTERNAL"}));
  EXPECT_EQ(Ads().State("b"), AdState::NOT_LOADED) << "a failed show uses the advertisement up";
}

TEST_F(AdsTest, LoadWhileLoadingLoadedOrShowing) {
  Settings().loadLatency = 0.5f;
  Settings().showDuration = 1;
  InitializeNow();
  Ads().Load("rv", AdFormat::REWARDED);
  Seconds(0.2);
  Ads().Load("rv", AdFormat::REWARDED);  // still loading: the first request stands
  // 0.6 s have now passed since the first request but only 0.4 s since the second. The "loaded"
  // line is due at 0.5 s; had the second request restarted the wait, it would come at 0.7 s and be
  // missing here.
  Seconds(0.4);
  EXPECT_EQ(Rec().Lines(), Lines{"loaded rv"});
  Ads().Load("rv", AdFormat::REWARDED);  // loaded: thrown away and loaded anew
  EXPECT_EQ(Ads().State("rv"), AdState::LOADING);
  // The reload waits its full 0.5 s again, so the show below needs this step.
  Seconds(0.55);
  Ads().Show("rv");
  Ads().Load("rv", AdFormat::REWARDED);      // on screen: refused
  Ads().Load("rv", AdFormat::INTERSTITIAL);  // a rewarded unit stays rewarded
  Seconds(1.05);
  EXPECT_EQ(Rec().Lines(),
            (Lines{"loaded rv", "loaded rv", "opened rv", "load failed rv INVALID_REQUEST",
                   "load failed rv INVALID_REQUEST", "rewarded rv 1 reward", "closed rv (not loaded)"}));
  // Five loads were asked for and two count: the one ignored while loading and the two refused on
  // screen leave the figure alone.
  EXPECT_EQ(Sdk().AdsSim().Stats("rv").loads, 2);
}

// Each row is one fault of the simulated network, played through the same load and show of a
// rewarded unit (and a show of a unit that never loaded); the lines are what the game hears.
TEST_F(AdsTest, FaultSettingsAsTheGameHearsThem) {
  struct Case {
    std::string name;
    std::function<void(engine::LocalAds::Settings&)> fault;
    Lines expected;
    AdState stateAfter;
  };
  // The show of "none" is asked 0.5 s into a 1 s show, so its refusal lands between the opening
  // and the reward.
  const Lines played = {"loaded rv", "opened rv", "show failed none NOT_LOADED", "rewarded rv 1 reward",
                        "closed rv (not loaded)"};
  std::vector<Case> cases = {
      {"no fault", [](auto&) {}, played, AdState::NOT_LOADED},
      {"load never answers",
       [](auto& s) { s.loadNeverAnswers = true; },
       {"show failed rv NOT_LOADED", "show failed none NOT_LOADED"},
       AdState::LOADING},
      {"close never arrives",
       [](auto& s) { s.closeNeverArrives = true; },
       {"loaded rv", "opened rv", "show failed none NOT_LOADED", "rewarded rv 1 reward"},
       AdState::NOT_LOADED},
      {"reward after close",
       [](auto& s) { s.rewardAfterClose = true; },
       {"loaded rv", "opened rv", "show failed none NOT_LOADED", "closed rv (not loaded)",
        "rewarded rv 1 reward"},
       AdState::NOT_LOADED},
      {"load fails, repeated",
       [](auto& s) { s.failNextLoads = 1, s.callbackRepeats = 3; },
       {"load failed rv NO_FILL", "load failed rv NO_FILL", "load failed rv NO_FILL",
        "show failed rv NOT_LOADED", "show failed rv NOT_LOADED", "show failed rv NOT_LOADED",
        "show failed none NOT_LOADED", "show failed none NOT_LOADED", "show failed none NOT_LOADED"},
       AdState::NOT_LOADED},
  };
  for (int n = 2; n <= 6; ++n) {
    Lines repeated;
    // Repeats stay together: with n = 2 the game hears "loaded rv" twice, then "opened rv" twice,
    // and so on, rather than the whole sequence played over again.
    for (const std::string& line : played) repeated.insert(repeated.end(), static_cast<size_t>(n), line);
    // n is captured by value because the function runs in the later loop, when this loop's
    // variable is gone.
    cases.push_back({"callbacks " + std::to_string(n) + " times", [n](auto& s) { s.callbackRepeats = n; },
                     repeated, AdState::NOT_LOADED});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    Settings().loadLatency = 0.2f;
    Settings().showDuration = 1.0f;
    InitializeNow();
    c.fault(Settings());
    Ads().Load("rv", AdFormat::REWARDED);
    Seconds(0.25);
    Ads().Show("rv");
    // Holds in every row: where the load failed or never answered, the show is refused and both
    // sides are false.
    EXPECT_EQ(Ads().IsShowing(), Ads().State("rv") == AdState::SHOWING);
    Seconds(0.5);
    // In the rows where "rv" is on screen the answer is still NOT_LOADED, not ALREADY_SHOWING, so
    // a missing advertisement takes precedence over a busy screen.
    Ads().Show("none");
    // Far longer than the show, so late, repeated or lost callbacks have had their time before the
    // list is compared.
    Seconds(10);
    EXPECT_EQ(Rec().Lines(), c.expected);
    EXPECT_EQ(Ads().State("rv"), c.stateAfter);
    EXPECT_FALSE(Ads().IsShowing()) << "an advertisement stayed on screen";
    const auto closed = Rec().Find("closed rv");
    const auto rewarded = Rec().Find("rewarded rv");
    // Rows that lose the close or never load have no pair to compare. For the others, the setting
    // decides whether the reward shares the close's frame or comes in a later one.
    if (closed && rewarded) {
      if (Settings().rewardAfterClose)
        EXPECT_GT(rewarded->frame, closed->frame) << "the late reward came in the frame of the close";
      else
        EXPECT_EQ(rewarded->frame, closed->frame);
    }
  }
}

TEST_F(AdsTest, ANeverAnsweredLoadKeepsItsUnitLoadingAndALostCloseFreesTheScreen) {
  Settings().loadLatency = 0;
  Settings().showDuration = 0.5f;
  InitializeNow();
  Settings().loadNeverAnswers = true;
  Ads().Load("stuck", AdFormat::INTERSTITIAL);
  // Turning the fault off does not rescue the unit: a request already under way stands, so the
  // second load is ignored and the unit stays LOADING.
  Settings().loadNeverAnswers = false;
  Ads().Load("stuck", AdFormat::INTERSTITIAL);  // still its first request
  Seconds(5);
  EXPECT_EQ(Ads().State("stuck"), AdState::LOADING);
  EXPECT_EQ(Sdk().Callbacks().Pending(), 0u) << "a never answered load has nothing on its way";

  Settings().closeNeverArrives = true;
  Ads().Load("inter", AdFormat::INTERSTITIAL);
  Frames(1);
  Ads().Show("inter");
  Seconds(0.6);
  // Switched off only after the 0.5 s show is over, so the first close is already lost. The list
  // at the end therefore has two openings and a single close.
  Settings().closeNeverArrives = false;
  EXPECT_FALSE(Ads().IsShowing());
  // The next advertisement may go on screen, and its close arrives as usual.
  Ads().Load("inter", AdFormat::INTERSTITIAL);
  Frames(1);
  Ads().Show("inter");
  Seconds(0.6);
  EXPECT_EQ(Rec().Lines(), (Lines{"loaded inter", "opened inter", "loaded inter", "opened inter",
                                  "closed inter (not loaded)"}));
}

// A handler that asks again inside an answer is answered at the next frame, never re-entered.
class ReloadOnClose {
 public:
  // The service keeps a pointer to this object, so it must stay where it is for as long as a close
  // can arrive.
  explicit ReloadOnClose(engine::AdsService& ads) : ads_(ads) {
    ads.onClosed.Add<&ReloadOnClose::Closed>(this);
  }
  void Closed(const std::string& unit) {
    ads_.Load(unit, AdFormat::REWARDED);
    // Read straight after the load, inside the handler: with zero latency an answer given on the
    // spot would leave LOADED here instead of LOADING.
    stateInHandler = ads_.State(unit);
  }
  AdState stateInHandler = AdState::NOT_LOADED;

 private:
  engine::AdsService& ads_;
};

TEST_F(AdsTest, NothingIsAnsweredInsideTheCallThatAsked) {
  Settings().initLatency = 0;
  Settings().loadLatency = 0;
  Settings().showDuration = 0;
  ReloadOnClose reloader(Ads());
  Ads().Initialize();
  EXPECT_FALSE(Ads().IsInitialized());
  Frames(1);
  EXPECT_TRUE(Ads().IsInitialized());
  Ads().Load("rv", AdFormat::REWARDED);
  // InitializeNow() is not used here, so the initialisation line is still in the recorder. Nothing
  // may follow it yet, because the load has only been asked for.
  EXPECT_TRUE(Rec().Lines() == Lines{"ads initialised"});
  Frames(1);
  Ads().Show("rv");
  Frames(1);  // opened, rewarded and closed: all due at once, in order
  EXPECT_EQ(reloader.stateInHandler, AdState::LOADING);
  EXPECT_EQ(Rec().Lines(), (Lines{"ads initialised", "loaded rv", "opened rv", "rewarded rv 1 reward",
                                  "closed rv (not loaded)"}));
  Frames(1);
  EXPECT_EQ(Rec().Lines().back(), "loaded rv") << "the reload made in the handler lands a frame later";
}

TEST_F(AdsTest, LogsEveryRequestAndOutcomeOnOneLineEach) {
  Settings().loadLatency = 0;
  Settings().showDuration = 0;
  Settings().testDeviceIds = {"0123456789ABCDEF0123456789ABCDEF", "not-a-device-id"};
  // Throws away what was logged before, so the lines taken at the end belong to this test.
  engine::Log::TakeLines();
  InitializeNow();
  // The id holds a line break followed by the log's own prefix. Written raw, it would add a line
  // that passes the filter below; escaped as \x0a it stays within the line of its request.
  Ads().Load("unit\nads: forged line", AdFormat::INTERSTITIAL);
  Frames(1);
  Ads().Show("unit\nads: forged line");
  Frames(1);
  const std::vector<std::string> lines = engine::Log::TakeLines();
  std::vector<std::string> ours;
  for (const std::string& l : lines)
    if (l.rfind("ads: ", 0) == 0) ours.push_back(l);
  // The warning counts device ids from one, so "2" means the second entry; the count in the first
  // line still includes it.
  EXPECT_EQ(ours,
            (Lines{"ads: initialise (2 test devices)", "ads: test device id 2 is not 32 hexadecimal digits",
                   "ads: initialised", "ads: load interstitial \"unit\\x0aads: forged line\" (test request)",
                   "ads: loaded interstitial \"unit\\x0aads: forged line\"",
                   "ads: show \"unit\\x0aads: forged line\"", "ads: opened \"unit\\x0aads: forged line\"",
                   "ads: closed \"unit\\x0aads: forged line\""}));
}

}  // namespace
