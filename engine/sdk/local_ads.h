#pragma once
// The advertising client simulated on the device: no network, every answer made up from the
// settings, so each success and failure path of the game can be played on purpose. Every request
// and every outcome is one log line ("ads: ...").
//
// Settings are read when a request is made (a later change does not alter an answer already on its
// way), and may be changed at any time, by tests or the automation driver.

#include <cstdint>
#include <map>
#include <optional>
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
  int failNextLoads = 0;           // the next N loads fail with NO_FILL whatever the fill rate
  bool offline = false;            // loads fail with NETWORK
  float showDuration = 3.0f;       // how long an advertisement plays before it closes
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
  void Load(std::string_view unitId, AdFormat format) override;
  void Show(std::string_view unitId) override;
  AdState State(std::string_view unitId) const override;
  bool IsShowing() const override { return screen_.has_value(); }

  UnitStats Stats(std::string_view unitId) const;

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
    bool earns = false;   // a rewarded one that the player watches to the end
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
  void RaiseRewarded(const Screen& shown);
  void RaiseClosed(const Screen& shown, bool earned);

  CallbackQueue& queue_;
  std::map<std::string, Unit, std::less<>> units_;
  std::optional<Screen> screen_;  // empty when no advertisement is on screen
  uint64_t shows_ = 0;
  uint64_t draws_ = 0;
  bool initCalled_ = false;
  bool initialised_ = false;
};

}  // namespace engine
