#pragma once
// The world every host runs: every standard system, the platform (data dir, prefs, assets root, log
// file), the simulated outside services, templates read from the assets folder, the screen, the
// render backend and the seeded random generator, then the scene. The headless host and the
// windowed host both start through here so the two runs differ only in what the host itself owns.

#include <functional>
#include <memory>
#include <string>

#include "engine/host/headless/host_options.h"
#include "engine/render/render_backend.h"

namespace engine {

class World;

struct HostWorldSettings {
  const char* hostName = "headless";  // starts the log lines and errors
  int screenWidth = 1280;
  int screenHeight = 720;
  bool fixedClock = true;                  // the local clock stands at 2025-01-01 12:00:00
  std::unique_ptr<RenderBackend> backend;  // null: the null backend
  // Runs once the systems exist and before the scene is built: where a host installs its own
  // backends (audio) so that nothing the first frame starts has to be restarted.
  std::function<void(World&)> beforeScene;
};

struct HostWorld {
  std::string dataDir;
  bool logFileOpen = false;  // the caller closes it (Log::CloseFile) after the world is gone
  std::unique_ptr<World> world;
};

// False with a message (also logged) when the run cannot start: no usable data dir, no assets
// folder, an unknown scene, a scene that fails to load. `out` keeps what was made up to there.
bool StartHostWorld(const HostOptions& options, HostWorldSettings settings, HostWorld& out,
                    std::string& error);

}  // namespace engine
