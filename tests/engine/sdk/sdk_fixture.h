/*
 * Gives the service tests a base class, SdkWorld, which owns a World and a Recorder and borrows
 * the Sdk that the World holds. Make builds them in that order, because the Recorder hooks itself
 * to the service events as it is constructed, and TearDown lets them go in reverse. A test asks a
 * service for something, moves time on with Frames or Seconds, and compares Lines() with the text
 * it expects. Time stands still between those calls, so a test can look at the state just before
 * an answer arrives. Recorder needs only a World and an Sdk, so other fixtures can use it without
 * SdkWorld.
 */
#pragma once
// A headless world with the Sdk system, stepped by hand at 60 frames a second, and a recorder that
// writes down every answer of every service as one line, with the unscaled time it arrived.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/sdk.h"

namespace sdk_test {

constexpr float kFrame = 1.0f / 60.0f;

// Turns events of different types into plain text, so that one list shows their order across
// services. Tests compare these lines literally, so changing a word or a space in a handler below
// changes what they must expect.
class Recorder {
 public:
  struct Entry {
    std::string what;
    double time;
    uint64_t frame;
  };

  // The handlers are bound to this object's address, so a Recorder has to stay where it was built
  // for as long as the services can call it. A new service event is seen by tests only once it is
  // added here.
  Recorder(engine::World& world, engine::Sdk& sdk) : world_(world), sdk_(sdk) {
    engine::AdsService& ads = sdk.Ads();
    ads.onInitialized.Add<&Recorder::AdsInitialized>(this);
    ads.onLoaded.Add<&Recorder::AdLoaded>(this);
    ads.onLoadFailed.Add<&Recorder::AdLoadFailed>(this);
    ads.onOpened.Add<&Recorder::AdOpened>(this);
    ads.onRewarded.Add<&Recorder::AdRewarded>(this);
    ads.onClosed.Add<&Recorder::AdClosed>(this);
    ads.onShowFailed.Add<&Recorder::AdShowFailed>(this);
    engine::GameServices& games = sdk.Games();
    games.onSignInFinished.Add<&Recorder::SignedIn>(this);
    games.onSignedOut.Add<&Recorder::SignedOut>(this);
    games.onAchievementReported.Add<&Recorder::Achievement>(this);
    games.onScoreReported.Add<&Recorder::Score>(this);
    games.onAchievementsLoaded.Add<&Recorder::AchievementsLoaded>(this);
    games.onScreenClosed.Add<&Recorder::ScreenClosed>(this);
    engine::PushService& push = sdk.Push();
    push.onInitialized.Add<&Recorder::PushInitialized>(this);
    push.onSubscriptionChanged.Add<&Recorder::PushSubscription>(this);
    push.onNotificationOpened.Add<&Recorder::PushOpened>(this);
    sdk.Share().onFinished.Add<&Recorder::Shared>(this);
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.what);
    return out;
  }
  // The entry whose text starts with `prefix`, or null.
  const Entry* Find(const std::string& prefix) const {
    for (const Entry& e : entries)
      if (e.what.rfind(prefix, 0) == 0) return &e;
    return nullptr;
  }
  // Empties the lines only; lastLoad, lastScore and lastAchievement keep the last report they
  // received.
  void Clear() { entries.clear(); }

  std::vector<Entry> entries;
  // Whole copies of the latest reports, for fields that the text lines leave out, such as the
  // steps of an achievement.
  engine::AchievementsLoad lastLoad;
  engine::ScoreReport lastScore;
  engine::AchievementReport lastAchievement;

 private:
  void Add(std::string what) {
    // The time and the frame are read while the event is being delivered, so they are those of the
    // arrival and not of the request.
    entries.push_back({std::move(what), world_.Time().UnscaledTime(), world_.Time().FrameCount()});
  }
  void AdsInitialized() { Add("ads initialised"); }
  void AdLoaded(const std::string& unit) { Add("loaded " + unit); }
  void AdLoadFailed(const std::string& unit, const engine::AdError& e) {
    Add("load failed " + unit + " " + engine::AdErrorCodeName(e.code));
  }
  void AdOpened(const std::string& unit) { Add("opened " + unit); }
  void AdRewarded(const std::string& unit, const engine::AdReward& r) {
    Add("rewarded " + unit + " " + std::to_string(r.amount) + " " + r.type);
  }
  void AdClosed(const std::string& unit) {
    // Asks the service for its state from inside the event, so the line shows what a game's own
    // close handler would find if it asked for the state or loaded the next advertisement there.
    Add("closed " + unit + " (" + engine::AdStateName(sdk_.Ads().State(unit)) +
        (sdk_.Ads().IsShowing() ? ", showing)" : ")"));
  }
  void AdShowFailed(const std::string& unit, const engine::AdError& e) {
    Add("show failed " + unit + " " + engine::AdErrorCodeName(e.code));
  }
  void SignedIn(engine::SignInMode mode, engine::SignInStatus status) {
    Add(std::string("sign in ") + (mode == engine::SignInMode::SILENT ? "silent " : "interactive ") +
        engine::SignInStatusName(status));
  }
  void SignedOut() { Add("signed out"); }
  void Achievement(const engine::AchievementReport& r) {
    lastAchievement = r;
    Add("achievement " + r.id + " " + (r.ok ? "ok" : engine::GameServicesErrorName(r.error)));
  }
  void Score(const engine::ScoreReport& r) {
    lastScore = r;
    // A refused post shows the error name in place of the best, and " new" is added only when the
    // post raised the best.
    Add("score " + r.leaderboardId + " " + std::to_string(r.score) + " " +
        (r.ok ? "ok best " + std::to_string(r.best) + (r.newBest ? " new" : "")
              : engine::GameServicesErrorName(r.error)));
  }
  void AchievementsLoaded(const engine::AchievementsLoad& load) {
    lastLoad = load;
    Add(std::string("achievements loaded ") + (load.ok ? "ok" : engine::GameServicesErrorName(load.error)));
  }
  void ScreenClosed(engine::GameScreen screen, bool shown) {
    Add(std::string(engine::GameScreenName(screen)) + (shown ? " closed" : " not shown"));
  }
  void PushInitialized(bool ok) { Add(ok ? "push ready" : "push failed"); }
  void PushSubscription(bool on) { Add(on ? "push subscribed" : "push unsubscribed"); }
  void PushOpened(const std::string& payload) { Add("push opened " + payload); }
  void Shared(engine::ShareResult result) { Add(std::string("share ") + engine::ShareResultName(result)); }

  engine::World& world_;
  engine::Sdk& sdk_;
};

class SdkWorld : public ::testing::Test {
 protected:
  // Builds the world; tests that need other settings call it again before anything else.
  void Make(engine::Sdk::Settings settings = {}) {
    // The recorder goes first because it holds references to the old world and its Sdk. Replacing
    // the world then destroys the old Sdk, and sdk_ is pointed at the new one straight after.
    recorder_.reset();
    world_ = std::make_unique<engine::World>();
    sdk_ = &world_->AddSystem<engine::Sdk>(std::move(settings));
    recorder_ = std::make_unique<Recorder>(*world_, *sdk_);
  }
  void SetUp() override { Make(); }
  void TearDown() override {
    recorder_.reset();
    world_.reset();
  }

  engine::World& World() { return *world_; }
  engine::Sdk& Sdk() { return *sdk_; }
  Recorder& Rec() { return *recorder_; }

  void Frames(int n) {
    // Every step has the same length, so a test takes the same frames on a fast machine and on a
    // slow one.
    for (int i = 0; i < n; ++i) world_->Step(kFrame);
  }
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void Seconds(double seconds) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // Time moves in whole frames: Seconds(0.02) takes two, as one is only about 0.0167 s, and
    // Seconds(0) takes none.
    const double end = world_->Time().UnscaledTime() + seconds - 1e-9;
    while (world_->Time().UnscaledTime() < end) world_->Step(kFrame);
  }
  double Now() const { return world_->Time().UnscaledTime(); }

 private:
  std::unique_ptr<engine::World> world_;
  // Owned by world_, so it is valid only as long as that world, and a reference from Sdk() must
  // not be kept across a call to Make.
  engine::Sdk* sdk_ = nullptr;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace sdk_test
