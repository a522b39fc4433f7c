// The Paw Bolt executable: reads the command line and hands the run to a host: the headless one
// with --headless, else the window (when this build has it).

#include <cstdio>
#include <string>

#include "engine/host/headless/headless_host.h"
#include "engine/host/headless/host_options.h"
#include "engine/platform/device.h"
#if PAWBOLT_WINDOW
#include <vector>

#include "engine/host/sdl/sdl_host.h"
#include "engine/host/sdl/window_options.h"
#endif

namespace {

// The game's own defaults: its one scene and the assets folder of this build.
engine::HostOptions GameDefaults() {
  engine::HostOptions defaults;
  defaults.scene = "Jogo";
  defaults.assetsDir = PAWBOLT_ASSETS_DIR;
  return defaults;
}

}  // namespace

int main(int argc, char** argv) {
  const engine::HostOptions defaults = GameDefaults();
#if PAWBOLT_WINDOW
  // The window's own flags come out first; the shared parser reads the rest.
  engine::WindowOptions window;
  std::vector<const char*> rest;
  std::string windowError;
  if (!engine::ExtractWindowOptions(argc, argv, window, rest, windowError)) {
    std::fprintf(stderr, "pawbolt: %s\nTry 'pawbolt --help'.\n", windowError.c_str());
    return 2;
  }
  const engine::ParsedCommandLine line =
      engine::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), defaults);
#else
  const engine::ParsedCommandLine line = engine::ParseCommandLine(argc, argv, defaults);
#endif
  switch (line.action) {
    case engine::HostAction::HELP:
      std::fputs(engine::UsageText(defaults).c_str(), stdout);
#if PAWBOLT_WINDOW
      std::fputs(engine::WindowUsageText(), stdout);
#endif
      return 0;
    case engine::HostAction::VERSION:
      std::printf("pawbolt %s\n", engine::Device::Version().c_str());
      return 0;
    case engine::HostAction::USAGE_ERROR:
      std::fprintf(stderr, "pawbolt: %s\nTry 'pawbolt --help'.\n", line.error.c_str());
      return 2;
    case engine::HostAction::RUN:
      break;
  }
#if PAWBOLT_WINDOW
  if (window.headlessGl || !line.options.headless) return engine::SdlHost::Main(line.options, window);
#endif
  if (!line.options.headless) {
    std::fputs("pawbolt: the windowed host is not built yet; run with --headless (see --help)\n", stderr);
    return 0;
  }
  return engine::HeadlessHost::Main(line.options);
}
