#pragma once
// The advertising client simulated on the device: no network, every answer made up from the
// settings, so each success and failure path of the game can be played on purpose. Every request
// and every outcome is one log line ("ads: ...").
//
// While an advertisement is on screen the Sdk draws it and holds the game (ad_overlay.h); its close
// button comes back here through CloseShown.
//
// Settings are read when a request is made (a later change does not alter an answer already on its
// way), and may be changed at any time, by tests or the automation driver.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/ads_service.h"
#include "engine/sdk/callback_queue.h"

namespace engine {

struct LocalAdsSettings {
  float initLatency = 0.1f;  // unscaled seconds from Initialize to onInitialized
  float loadLatency = 1.0f;  // unscaled seconds from Load to its answer
  // Share of loads that get an advertisement. Drawn from this simulation's own generator, seeded
  // here, so advertisement traffic never shifts the game's random sequence.
  float fillRate = 1.0f;
  uint64_t seed = 1;
  int failNextLoads = 0;      // the next N loads fail with NO_FILL whatever the fill rate
  bool offline = false;       // loads fail with NETWORK
  float showDuration = 3.0f;  // how long an advertisement plays
  // At its end an advertisement leaves the screen by itself, so unattended runs go on; false keeps
  // it on screen, its reward (if any) earned, until its close button is pressed.
  bool closesByItself = true;
  // Seconds before an interstitial's close button may be used (a rewarded one's may be used at any
  // time, and closing it before its end earns nothing).
  float skipAfter = 1.0f;
  bool userSkipsRewarded = false;  // the player closes rewarded videos early: no reward
  int failNextShows = 0;           // the next N shows fail with INTERNAL and use the ad up
  bool loadNeverAnswers = false;   // a load stays LOADING and no answer is ever posted
  // A shown advertisement leaves the screen at its end but onClosed is never posted.
  bool closeNeverArrives = false;
  int callbackRepeats = 1;        // every ad callback is delivered this many times (1 to 6)
  bool rewardAfterClose = false;  // onRewarded arrives a frame after onClosed instead of before
  std::string rewardType = "reward";
  int rewardAmount = 1;
  // Devices that get test advertisements; every request says whether it carries them.
  std::vector<std::string> testDeviceIds;
};

class LocalAds final : public AdsService {
 public:
  using Settings = LocalAdsSettings;

  // What happened to one unit since start, for tests.
  struct UnitStats {
    int loads = 0;  // requests that reached the network (not the ignored or refused ones)
    int filled = 0;
    int loadFailures = 0;
    int shows = 0;  // advertisements that went on screen
    int showFailures = 0;
    int rewards = 0;
    int closes = 0;
  };

  explicit LocalAds(CallbackQueue& queue, Settings initial = {});

  Settings settings;

  void Initialize() override;
  bool IsInitialized() const override { return initialised_; }
  // Initialize was called (its answer may still be on its way).
  bool InitializeCalled() const { return initCalled_; }
  void Load(std::string_view unitId, AdFormat format) override;
  void Show(std::string_view unitId) override;
  AdState State(std::string_view unitId) const override;
  bool IsShowing() const override { return onScreen_; }

  UnitStats Stats(std::string_view unitId) const;

  // The advertisement on screen as its picture shows it.
  struct OnScreen {
    std::string_view unitId;
    AdFormat format = AdFormat::INTERSTITIAL;
    uint64_t serial = 0;    // a new one for every show
    double elapsed = 0;     // unscaled seconds since the show, as of the last delivery
    double duration = 0;    // how long it plays
    bool ended = false;     // played to the end, waiting for its close button
    bool earns = false;     // a rewarded one that will earn (or has earned) its reward
    bool canClose = false;  // its close button may be used now
    double closableAt = 0;  // seconds from the show at which its close button may be used
  };
  // False when no advertisement is on screen.
  bool ShownAd(OnScreen& out) const;
  // The close button of the advertisement on screen: it leaves the screen now, and onClosed follows
  // at the next delivery. A rewarded one closed before its end earns nothing. False (and logged)
  // when nothing is on screen or its close button may not be used yet.
  bool CloseShown();

 private:
  struct Unit {
    AdFormat format = AdFormat::INTERSTITIAL;
    AdState state = AdState::NOT_LOADED;
    UnitStats stats;
  };
  // The advertisement on screen, with the settings it was shown under.
  struct Screen {
    std::string unitId;
    AdFormat format = AdFormat::INTERSTITIAL;
    uint64_t serial = 0;  // tells a stale end-of-show answer from the current show
    double shownAt = 0;   // the queue's clock at the show
    double duration = 0;
    double skipAfter = 0;
    bool closesByItself = true;
    bool ended = false;
    bool earns = false;  // a rewarded one that the player watches to the end
    AdReward reward;
    int repeats = 1;
    bool closeLost = false;
    bool rewardLate = false;
  };

  Unit* Find(std::string_view unitId);
  const Unit* Find(std::string_view unitId) const;
  bool DrawFill();
  void RefuseLoad(std::string_view unitId, AdErrorCode code, std::string message);
  void RefuseShow(std::string_view unitId, AdErrorCode code, std::string message);
  int Repeats() const;
  void FinishLoad(const std::string& unitId, AdError error, int repeats);
  void FinishShow(uint64_t serial);
  // Takes the advertisement off the screen; its close is told now when `inDelivery`, else posted.
  void LeaveScreen(bool inDelivery);
  void RaiseRewarded(const Screen& shown);
  void RaiseClosed(const Screen& shown, bool earned);

  CallbackQueue& queue_;
  std::map<std::string, Unit, std::less<>> units_;
  Screen screen_;  // the advertisement on screen, while onScreen_
  bool onScreen_ = false;
  uint64_t shows_ = 0;
  uint64_t draws_ = 0;
  bool initCalled_ = false;
  bool initialised_ = false;
};

}  // namespace engine
