/*
 * Owns the simulated services and drives them from one callback queue. The constructor prepares
 * the services folder before building the sinks that need its path, and opens the game services
 * last. Reports go to both analytics sinks in turn. Each frame, OnInput delivers due answers, lets
 * the two overlays react, and then ticks the sinks.
 */
#include "engine/sdk/sdk.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/data_dir.h"

namespace engine {

// Joins with exactly one slash: "/data" and "/data/" both give "/data/services". An empty result
// means no files, either because no data dir was given or because the folder could not be made.
std::string Sdk::PrepareFolder(const std::string& dataDir) {
  if (dataDir.empty()) return {};
  std::string folder = Concat(dataDir, dataDir.back() == '/' ? "" : "/", kServicesFolder);
  std::string error;
  if (!DataDir::Ensure(folder, error)) {
    Log::Line(Concat("sdk: the service files stay in memory only: ", error));
    return {};
  }
  return folder;
}

Sdk::Sdk(Settings settings, FileOps& ops)
    : dataDir_(settings.dataDir),
      servicesFolder_(PrepareFolder(settings.dataDir)),
      ads_(queue_, std::move(settings.ads)),
      games_(queue_, std::move(settings.gameServices), ops),
      analyticsA_(queue_, std::move(settings.analytics[0]), servicesFolder_, "primary", ops),
      analyticsB_(queue_, std::move(settings.analytics[1]), servicesFolder_, "secondary", ops),
      push_(queue_, settings.push),
      share_(queue_, settings.share) {
  if (analyticsA_.Name() == analyticsB_.Name())
    Log::Line(Concat("sdk: both analytics sinks are named \"", analyticsA_.Name(),
                     "\"; their reports share one file"));
  games_.Open(servicesFolder_);
}

Sdk::Settings Sdk::CurrentSettings() const {
  Settings s;
  s.dataDir = dataDir_;
  s.ads = ads_.settings;
  s.gameServices = games_.settings;
  s.analytics[0] = analyticsA_.settings;
  // The name comes from the sink, because ApplySettings may have put another one in its settings.
  s.analytics[0].name = analyticsA_.Name();
  s.analytics[1] = analyticsB_.settings;
  s.analytics[1].name = analyticsB_.Name();
  s.push = push_.settings;
  s.share = share_.settings;
  return s;
}

void Sdk::ApplySettings(const Settings& settings) {
  ads_.settings = settings.ads;
  games_.settings = settings.gameServices;
  analyticsA_.settings = settings.analytics[0];
  analyticsB_.settings = settings.analytics[1];
  push_.settings = settings.push;
  share_.settings = settings.share;
}

void Sdk::ReportScreen(std::string_view screen) {
  analyticsA_.ReportScreen(screen);
  analyticsB_.ReportScreen(screen);
}

void Sdk::ReportEvent(std::string_view event, std::span<const AnalyticsParam> params) {
  analyticsA_.ReportEvent(event, params);
  analyticsB_.ReportEvent(event, params);
}

void Sdk::OnInput(World& world) {
  // Delivered before the overlays run, so a share that finishes now reaches the clipboard in this
  // same frame.
  queue_.Deliver(world.Time().UnscaledTime());
  overlay_.Frame(world);
  shareOverlay_.Frame(world);
  analyticsA_.Tick();
  analyticsB_.Tick();
}

}  // namespace engine
