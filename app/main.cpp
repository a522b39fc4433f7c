// The Paw Bolt executable: reads the command line and hands the run to a host. Only the headless
// host exists so far; the windowed one joins in its own change.

#include <cstdio>
#include <string>

#include "engine/host/headless/headless_host.h"
#include "engine/host/headless/host_options.h"
#include "engine/platform/device.h"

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
  const engine::ParsedCommandLine line = engine::ParseCommandLine(argc, argv, defaults);
  switch (line.action) {
    case engine::HostAction::HELP:
      std::fputs(engine::UsageText(defaults).c_str(), stdout);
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
  if (!line.options.headless) {
    std::fputs("pawbolt: the windowed host is not built yet; run with --headless (see --help)\n", stderr);
    return 0;
  }
  return engine::HeadlessHost::Main(line.options);
}
