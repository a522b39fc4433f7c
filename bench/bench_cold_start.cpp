// Cold start to the interactive main menu, against a bare SDL+GL window start, measured in the same
// run: each round starts two fresh processes of this program, one that only opens a window with a
// GL 3.3 context and shows its first cleared frame, and one that starts the whole game to its main
// menu, and times each from its spawn to its report. The rounds interleave the two (and alternate
// which goes first), so a machine that speeds up or slows down during the run touches both alike;
// the medians and their ratio are the figures (goal: the menu at most 1.5 times the bare start).
//
// "Interactive" here: the first frame that is drawn and swapped after which a press at the centre of
// the main panel's play button reaches a button of that panel (MenuManager has run its first frame, the panel
// shows, the UI would take the press: the intro's fade lets presses through). The window is the
// game's own (SDL's offscreen driver and Mesa's software GL unless the environment says otherwise,
// as bench_gl), its data folder one kept for the whole run, so every round after the first finds the
// files a returning player has; Mesa's shader cache, if on, helps both sides alike (the second
// benchmark runs both without it, as the first start after an install). The game starts as its
// executable does (SdlHost::OpenAndStart, which shows the first frame itself); the child's report
// gives when that returned ("started") and when the menu was interactive, in ms from its own start.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/host/sdl/sdl_host.h"
#include "game/run/game_manager.h"

namespace {

constexpr int kColdWidth = 1280;
constexpr int kColdHeight = 720;
constexpr float kColdDt = 1.0f / 60;
constexpr int kColdMaxFrames = 600;
constexpr const char* kChildFlag = "--cold-start-child";

using benchchild::Clock;
using benchchild::MsSince;
using benchchild::Report;

// ---- the two children ----------------------------------------------------------------------------------

int BareChild(int fd) {
  const auto start = Clock::now();
  SDL_Window* window = benchchild::OpenBareWindow(fd, kColdWidth, kColdHeight);
  if (!window) return 1;
  const double opened = MsSince(start);
  benchchild::ShowClearedFrame(window, kColdWidth, kColdHeight);
  char line[96];
  std::snprintf(line, sizeof line, "ok frames 1 open %.1f interactive %.1f", opened, MsSince(start));
  Report(fd, line);
  return 0;
}

int MenuChild(int fd, const std::string& dataDir) {
  const auto start = Clock::now();
  engine::Log::SetStderr(false);
  engine::HostOptions options;
  options.dataDir = dataDir;
  options.assetsDir = benchchild::Assets();
  options.scene = game::GameManager::kCenaJogo;
  options.language = "en";
  engine::WindowOptions window;
  window.width = kColdWidth;
  window.height = kColdHeight;
  window.vsync = false;
  engine::SdlHost host(options, window);
  std::string error;
  bool noDisplay = false;
  if (!host.OpenAndStart(error, noDisplay)) {
    Report(fd, "error open: " + error);
    return 1;
  }
  const double started = MsSince(start);
  // The start may show its first frame itself.
  for (int frame = 0; frame <= kColdMaxFrames; ++frame) {
    if (frame > 0) host.Frame(kColdDt);
    glFinish();
    if (host.FramesShown() > 0 && benchchild::MenuInteractive(host.GetWorld())) {
      char line[160];
      std::snprintf(line, sizeof line, "ok frames %d started %.1f interactive %.1f", host.FramesShown(),
                    started, MsSince(start));
      Report(fd, line);
      return 0;
    }
  }
  Report(fd, "error the menu took no press within the frames allowed");
  return 1;
}

// ---- the parent ----------------------------------------------------------------------------------------

std::filesystem::path ColdDataDir() { return benchchild::DataDir("pawbolt_bench_cold_"); }

bool Spawn(const char* kind, benchchild::Run& out, std::string& error) {
  return benchchild::Spawn(kChildFlag, kind, ColdDataDir().string(), out, error);
}

void BM_ColdStartToMenu(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  std::vector<double> bare, menu;
  std::string lastBare, lastMenu;
  for (auto _ : state) {
    // One unmeasured start of each: the data folder gets its files, the disk cache the libraries.
    std::string error;
    benchchild::Run run;
    if (!Spawn("menu", run, error) || !Spawn("bare", run, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int i = 0; i < rounds; ++i) {
      const char* order[2] = {"bare", "menu"};
      if (i % 2) std::swap(order[0], order[1]);
      for (const char* kind : order) {
        if (!Spawn(kind, run, error)) {
          state.SkipWithError(error.c_str());
          return;
        }
        const bool isBare = std::strcmp(kind, "bare") == 0;
        (isBare ? bare : menu).push_back(run.ms);
        (isBare ? lastBare : lastMenu) = run.report;
      }
    }
  }
  const double bareMs = benchchild::Median(bare);
  const double menuMs = benchchild::Median(menu);
  state.counters["bare_ms"] = bareMs;
  state.counters["menu_ms"] = menuMs;
  state.counters["x_bare"] = bareMs > 0 ? menuMs / bareMs : 0;
  std::printf(
      "cold start, median of %d interleaved rounds: bare SDL+GL window %.1f ms, main menu %.1f ms, "
      "%.2fx the bare start (goal: at most 1.5x)\n  last bare: %s\n  last menu: %s (ms from the "
      "child's own start)\n",
      rounds, bareMs, menuMs, bareMs > 0 ? menuMs / bareMs : 0, lastBare.c_str(), lastMenu.c_str());
}
BENCHMARK(BM_ColdStartToMenu)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first start after an install (or after Mesa's cache was cleared): llvmpipe compiles every
// shader variant the first frame draws instead of loading it from its disk cache. Both sides run
// without the cache; the bare start draws nothing that needs a shader of ours.
void BM_ColdStartToMenuNoShaderCache(benchmark::State& state) {
  const char* before = std::getenv("MESA_SHADER_CACHE_DISABLE");
  const std::string saved = before ? before : "";
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  BM_ColdStartToMenu(state);
  if (before)
    setenv("MESA_SHADER_CACHE_DISABLE", saved.c_str(), 1);
  else
    unsetenv("MESA_SHADER_CACHE_DISABLE");
}
BENCHMARK(BM_ColdStartToMenuNoShaderCache)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchchild::Main(argc, argv, kChildFlag, ColdDataDir(),
                          [](const std::string& kind, int fd, const std::string& dataDir) {
                            return kind == "bare" ? BareChild(fd) : MenuChild(fd, dataDir);
                          });
}
