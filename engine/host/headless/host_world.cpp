#include "engine/host/headless/host_world.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/host/headless/headless_host.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/device.h"
#include "engine/platform/json_io.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/sdk_settings_json.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool StartHostWorld(const HostOptions& options, HostWorldSettings settings, HostWorld& out,
                    std::string& error) {
  const std::string host = settings.hostName;
  out.dataDir = DataDir::ResolveFromEnvironment(options.dataDir, error);
  if (out.dataDir.empty() || !DataDir::Ensure(out.dataDir, error)) {
    error = Concat(host, ": no data dir: ", error);
    Log::Line(error);
    return false;
  }
  const std::string logPath = out.dataDir + "/pawbolt.log";
  out.logFileOpen = Log::OpenFile(logPath);
  if (!out.logFileOpen)
    Log::Line(Concat(host, ": cannot open the log file ", logPath, "; logging to stderr only"));
  Log::Line(Concat("pawbolt ", Device::Version(), " ", host, ": seed ", options.seed, ", frame time ",
                   options.frameTime, " s, data dir ", out.dataDir, ", assets ", options.assetsDir));

  std::error_code ec;
  if (options.assetsDir.empty() || !std::filesystem::is_directory(options.assetsDir, ec)) {
    error = Concat(host, ": the assets folder \"", options.assetsDir, "\" does not exist (see --assets)");
    Log::Line(error);
    return false;
  }
  if (!World::HasScene(options.scene)) {
    error = Concat(host, ": unknown scene \"", options.scene, "\" (see --scene)");
    Log::Line(error);
    return false;
  }

  out.world = std::make_unique<World>();
  World& world = *out.world;
  InstallStandardSystems(world);
  Platform* platform = world.GetSystem<Platform>();
  if (!platform) platform = &world.AddSystem<Platform>();
  platform->dataDir = out.dataDir;
  platform->resources.SetRoot(options.assetsDir);
  if (!options.language.empty()) platform->device.ForceLanguage(options.language);
  platform->prefs.Open(out.dataDir);  // a broken file is kept aside and logged; the run goes on
  int64_t now = 0;
  if (settings.fixedClock && LocalClock::TicksFromDate(HeadlessHost::kFixedNow, now))
    platform->clock.SetFixedNow(now);

  if (TemplateLibrary* templates = world.GetSystem<TemplateLibrary>())
    templates->SetLoader(TemplateLibrary::FileLoader(options.assetsDir));
  // The outside services keep their simulated account and reports with the player's files.
  if (!world.GetSystem<Sdk>()) {
    Sdk::Settings sdk;
    if (!options.sdkSettings.empty()) {
      // A fault asked for and silently dropped would make a test pass for the wrong reason.
      Json json;
      std::string why;
      const JsonLoadStatus status = LoadJsonFile(options.sdkSettings, json, why);
      if (status == JsonLoadStatus::MISSING) why = "there is no such file";
      // The loader's errors start with the path, which this message already names.
      const std::string pathPrefix = options.sdkSettings + ": ";
      if (why.rfind(pathPrefix, 0) == 0) why.erase(0, pathPrefix.size());
      if (status != JsonLoadStatus::OK || !ReadSdkSettings(json, sdk, why)) {
        error = Concat(host, ": the sdk settings file \"", options.sdkSettings, "\" cannot be used: ", why);
        Log::Line(error);
        return false;
      }
      Log::Line(Concat(host, ": sdk settings from ", options.sdkSettings));
    }
    sdk.dataDir = out.dataDir;  // the services' files stay with the player's
    world.AddSystem<Sdk>(sdk);
  }

  Screen* screen = world.GetSystem<Screen>();
  if (!screen) screen = &world.AddSystem<Screen>();
  screen->SetSize(settings.screenWidth, settings.screenHeight);

  // Headless, nothing looks at most frames: the null backend lets the render system build a frame
  // only when a test or a query reads it (culling and the draw lists are the same either way).
  if (RenderSystem* render = world.GetSystem<RenderSystem>(); render && !render->Backend()) {
    render->SetBackend(settings.backend ? std::move(settings.backend)
                                        : std::make_unique<NullRenderBackend>(false));
    render->Backend()->SetUi(world.GetSystem<UISystem>());
  }

  if (settings.beforeScene) settings.beforeScene(world);
  Random::Seed(options.seed);
  if (!world.LoadSceneNow(options.scene)) {
    error = Concat(host, ": the scene \"", options.scene, "\" could not be loaded");
    if (!world.SceneLoadFailure().empty()) error += Concat(": ", world.SceneLoadFailure());
    Log::Line(error);
    return false;
  }
  return true;
}

}  // namespace engine
