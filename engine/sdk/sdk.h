#pragma once
// The outside services of one running game, in one place: advertising, game services (account,
// achievements, leaderboards), two analytics sinks, push notifications and the share sheet.
// The host adds it once per process, after the input systems:
//
//   world.AddSystem<engine::Sdk>(settings);   // settings.dataDir = the platform's data dir
//
// and game code reaches it with GetWorld().GetSystem<Sdk>(). Being a system it belongs to the world,
// so it, its state (a loaded advertisement, a signed-in player) and the answers on their way all
// survive scene loads. Listeners that were destroyed with the old scene are skipped by the events.
//
// Every service here is a local simulation behind the small interface the game uses (AdsService,
// GameServices, AnalyticsSink, PushService, ShareSheet), so a phone build can put real clients
// behind the same calls. Each has settings for latency and faults, readable and changeable at any
// time through the *Sim() accessors, or all at once from JSON (sdk_settings_json.h).
//
// When answers arrive: a service never answers inside the call that asked. Answers wait in one
// CallbackQueue, timed in UNSCALED seconds, and OnInput delivers every due answer at the start of
// the frame, after the host filled the input and before fixed steps and Update. Handlers therefore
// run on the main thread, see this frame's input, and may destroy nodes or load a scene as in any
// Update. A paused game (time scale 0.0001) still hears its advertisement close.
//
// Files: <dataDir>/services/game_services.json (the simulated account) and
// <dataDir>/services/analytics-<sink>.jsonl (every report sent). Without a data dir nothing is
// written and everything stays in memory.

#include <span>
#include <string>
#include <string_view>

#include "engine/core/system.h"
#include "engine/platform/file_ops.h"
#include "engine/sdk/ad_overlay.h"
#include "engine/sdk/callback_queue.h"
#include "engine/sdk/local_ads.h"
#include "engine/sdk/local_analytics.h"
#include "engine/sdk/local_game_services.h"
#include "engine/sdk/local_push.h"
#include "engine/sdk/local_share_sheet.h"
#include "engine/sdk/share_overlay.h"

namespace engine {

struct SdkSettings {
  static constexpr int kAnalyticsSinks = 2;
  std::string dataDir;  // empty: nothing is written
  LocalAds::Settings ads;
  LocalGameServices::Settings gameServices;
  LocalAnalytics::Settings analytics[kAnalyticsSinks] = {{"primary"}, {"secondary"}};
  LocalPush::Settings push;
  LocalShareSheet::Settings share;
};

class Sdk : public System {
 public:
  static constexpr int kAnalyticsSinks = SdkSettings::kAnalyticsSinks;
  static constexpr const char* kServicesFolder = "services";

  using Settings = SdkSettings;

  explicit Sdk(Settings settings = {}, FileOps& ops = FileOps::System());
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  // the services, as the game uses them
  AdsService& Ads() { return ads_; }
  GameServices& Games() { return games_; }
  // Index 0 or 1; anything else is clamped.
  AnalyticsSink& Analytics(int index) { return *SinkAt(index); }
  // The same report to every analytics sink, in sink order.
  void ReportScreen(std::string_view screen);
  void ReportEvent(std::string_view event, std::span<const AnalyticsParam> params = {});
  PushService& Push() { return push_; }
  ShareSheet& Share() { return share_; }

  // the simulations behind them: settings, records, and tricks such as DropSignIn
  LocalAds& AdsSim() { return ads_; }
  LocalGameServices& GamesSim() { return games_; }
  LocalAnalytics& AnalyticsSim(int index) { return *SinkAt(index); }
  LocalPush& PushSim() { return push_; }
  LocalShareSheet& ShareSim() { return share_; }

  // Every service's settings as they are now, and a way to change them all at once (with
  // ReadSdkSettings, from JSON). The data dir and the analytics sink names are fixed at creation;
  // ApplySettings leaves them as they are.
  Settings CurrentSettings() const;
  void ApplySettings(const Settings& settings);

  CallbackQueue& Callbacks() { return queue_; }
  // The picture of the advertisement on screen (ad_overlay.h).
  AdOverlay& AdScreen() { return overlay_; }
  // The picture of the share sheet while one is open (share_overlay.h).
  ShareOverlay& ShareScreen() { return shareOverlay_; }
  // <dataDir>/services, or empty when files are off.
  const std::string& ServicesFolder() const { return servicesFolder_; }

  // Delivers the answers that are due (see the top of this file), then draws the advertisement on
  // screen, if any, and holds the game's input and sound while it shows; then the share sheet, if
  // one is open, holding the game's input while it shows.
  void OnInput(World& world) override;

 private:
  static std::string PrepareFolder(const std::string& dataDir);
  LocalAnalytics* SinkAt(int index) { return index <= 0 ? &analyticsA_ : &analyticsB_; }

  CallbackQueue queue_;  // first: outlives every service that posts to it
  std::string dataDir_;
  std::string servicesFolder_;
  LocalAds ads_;
  LocalGameServices games_;
  LocalAnalytics analyticsA_;
  LocalAnalytics analyticsB_;
  LocalPush push_;
  LocalShareSheet share_;
  AdOverlay overlay_{ads_};
  ShareOverlay shareOverlay_{share_};
};

}  // namespace engine
