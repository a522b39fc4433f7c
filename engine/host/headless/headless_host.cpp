#include "engine/host/headless/headless_host.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/device.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/sdk/sdk.h"

namespace engine {

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
  driver_.reset();
  world_.reset();
  if (logFileOpen_) Log::CloseFile();
}

bool HeadlessHost::Start(std::string& error) {
  dataDir_ = DataDir::ResolveFromEnvironment(options_.dataDir, error);
  if (dataDir_.empty() || !DataDir::Ensure(dataDir_, error)) {
    error = Concat("headless: no data dir: ", error);
    Log::Line(error);
    return false;
  }
  const std::string logPath = dataDir_ + "/pawbolt.log";
  logFileOpen_ = Log::OpenFile(logPath);
  if (!logFileOpen_)
    Log::Line(Concat("headless: cannot open the log file ", logPath, "; logging to stderr only"));
  Log::Line(Concat("pawbolt ", Device::Version(), " headless: seed ", options_.seed, ", frame time ",
                   options_.frameTime, " s, data dir ", dataDir_, ", assets ", options_.assetsDir));

  std::error_code ec;
  if (options_.assetsDir.empty() || !std::filesystem::is_directory(options_.assetsDir, ec)) {
    error = Concat("headless: the assets folder \"", options_.assetsDir, "\" does not exist (see --assets)");
    Log::Line(error);
    return false;
  }
  if (!World::HasScene(options_.scene)) {
    error = Concat("headless: unknown scene \"", options_.scene, "\" (see --scene)");
    Log::Line(error);
    return false;
  }

  world_ = std::make_unique<World>();
  InstallStandardSystems(*world_);
  Platform* platform = world_->GetSystem<Platform>();
  if (!platform) platform = &world_->AddSystem<Platform>();
  platform->dataDir = dataDir_;
  platform->resources.SetRoot(options_.assetsDir);
  platform->prefs.Open(dataDir_);  // a broken file is kept aside and logged; the run goes on
  int64_t now = 0;
  if (LocalClock::TicksFromDate(kFixedNow, now)) platform->clock.SetFixedNow(now);

  if (TemplateLibrary* templates = world_->GetSystem<TemplateLibrary>())
    templates->SetLoader(TemplateLibrary::FileLoader(options_.assetsDir));
  // The outside services keep their simulated account and reports with the player's files.
  if (!world_->GetSystem<Sdk>()) {
    Sdk::Settings sdk;
    sdk.dataDir = dataDir_;
    world_->AddSystem<Sdk>(sdk);
  }

  Screen* screen = world_->GetSystem<Screen>();
  if (!screen) screen = &world_->AddSystem<Screen>();
  screen->SetSize(kScreenWidth, kScreenHeight);

  // The null backend makes the render system build its frames, so headless runs exercise culling
  // and the draw lists like a window would.
  if (RenderSystem* render = world_->GetSystem<RenderSystem>(); render && !render->Backend())
    render->SetBackend(std::make_unique<NullRenderBackend>());

  Random::Seed(options_.seed);
  if (!world_->LoadSceneNow(options_.scene)) {
    error = Concat("headless: the scene \"", options_.scene, "\" could not be loaded");
    Log::Line(error);
    return false;
  }
  driver_ = std::make_unique<AutomationDriver>(*world_, options_.frameTime);
  return true;
}

void HeadlessHost::RunScript(std::istream& in, std::FILE* out) {
  std::string line;
  while (!driver_->QuitRequested() && std::getline(in, line)) {
    const std::string answer = driver_->Execute(line);
    if (answer.empty()) continue;
    std::fwrite(answer.data(), 1, answer.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
}

int HeadlessHost::Main(const HostOptions& options) {
  std::ifstream file;
  std::istream* script = nullptr;
  if (options.script == "-") {
    script = &std::cin;
  } else if (!options.script.empty()) {
    file.open(options.script);
    if (!file) {
      Log::Line(Concat("headless: cannot read the script \"", options.script, "\""));
      return 1;
    }
    script = &file;
  }

  // The answers get the real stdout to themselves; fd 1 becomes a second stderr.
  std::cout.flush();
  std::fflush(stdout);
  std::FILE* answers = stdout;
  const int answerFd = dup(STDOUT_FILENO);
  if (answerFd >= 0) {
    if (std::FILE* own = fdopen(answerFd, "w"); own && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
      answers = own;
    } else if (own) {
      std::fclose(own);
    } else {
      close(answerFd);
    }
  }

  int code = 0;
  {
    HeadlessHost host(options);
    std::string error;
    if (!host.Start(error)) {
      code = 1;
    } else if (!script) {
      Log::Line("headless: no script given; the scene loaded, so the run ends here");
    } else {
      host.RunScript(*script, answers);
    }
  }
  if (answers != stdout) std::fclose(answers);
  return code;
}

}  // namespace engine
