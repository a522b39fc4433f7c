// Peak resident memory of the game, each figure from a fresh process: the window (SDL's offscreen
// driver and Mesa's software GL unless the environment says otherwise, as bench_gl) brought up to
// its interactive main menu, then PLAY pressed and a run of 30 s of game time played by the bot;
// the headless game the same way; and, for reference, a bare SDL+GL window that shows one cleared
// frame. The parent reads each child's peak from wait4's rusage (ru_maxrss), so what the kernel
// counted for the whole process is the figure, Mesa's own memory included; the child also reports
// its VmHWM after the menu, so the run's share shows. Rounds interleave the kinds; the figures are
// medians (goals: the window at most 120 MB, headless at most 40 MB).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/host/headless/headless_host.h"
#include "engine/host/sdl/sdl_host.h"
#include "game/bot/piloto_automatico.h"
#include "game/run/game_manager.h"

namespace {

constexpr int kMemWidth = 1280;
constexpr int kMemHeight = 720;
constexpr float kMemDt = 1.0f / 60;
constexpr int kMemMenuFrames = 600;
constexpr float kMemRunSeconds = 30;
constexpr const char* kMemChildFlag = "--memory-child";

using benchchild::Report;

// The process's peak resident set so far, in MB (VmHWM), or -1.
double PeakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Where the peak lives, for a look by hand: with PAWBOLT_MEMORY_SMAPS=FILE set, the child's
// mappings as it ends go there.
void DumpMappings() {
  if (const char* dump = std::getenv("PAWBOLT_MEMORY_SMAPS")) {
    std::ifstream in("/proc/self/smaps");
    std::ofstream(dump) << in.rdbuf();
  }
}

// ---- the children --------------------------------------------------------------------------------------

int MemBareChild(int fd) {
  SDL_Window* window = benchchild::OpenBareWindow(fd, kMemWidth, kMemHeight);
  if (!window) return 1;
  benchchild::ShowClearedFrame(window, kMemWidth, kMemHeight);
  char line[96];
  std::snprintf(line, sizeof line, "ok menu_mb %.1f", PeakMb());
  DumpMappings();
  Report(fd, line);
  return 0;
}

// Steps `frame` until the menu takes a press, presses PLAY and the level screen's play, and lets
// the bot play the run. `frame` steps
// one frame of the host at hand.
template <typename StepFrame>
int PlayToRunEnd(int fd, engine::World& world, StepFrame&& frame) {
  engine::Button* play = nullptr;
  for (int i = 0; i < kMemMenuFrames && !play; ++i) {
    frame();
    if (benchchild::MenuInteractive(world)) play = game::MenuManager::GetInstance()->btJogar.Get();
  }
  if (!play) {
    Report(fd, "error the menu took no press within the frames allowed");
    return 1;
  }
  const double menuMb = PeakMb();
  play->onClick.Raise();                             // the level screen
  game::MenuManager::GetInstance()->JogarCenario();  // its play: the last level played, level 1 here
  const int runFrames = static_cast<int>(kMemRunSeconds / kMemDt);
  for (int i = 0; i < runFrames; ++i) frame();
  game::GameManager* gm = game::GameManager::GetInstance();
  char line[160];
  std::snprintf(line, sizeof line, "ok menu_mb %.1f run_mb %.1f ran %d m%s", menuMb, PeakMb(),
                gm ? gm->GetDistanciaCorridaEmInt() : -1, gm && gm->gameOver ? " (caught)" : "");
  DumpMappings();
  Report(fd, line);
  return 0;
}

engine::HostOptions MemOptions(const std::string& dataDir) {
  engine::HostOptions options;
  options.dataDir = dataDir;
  options.assetsDir = benchchild::Assets();
  options.scene = game::GameManager::kCenaJogo;
  options.language = "en";
  return options;
}

int MemWindowChild(int fd, const std::string& dataDir) {
  engine::Log::SetStderr(false);
  game::PilotoAutomatico::Pedir(true, kMemRunSeconds);
  engine::WindowOptions window;
  window.width = kMemWidth;
  window.height = kMemHeight;
  window.vsync = false;
  engine::SdlHost host(MemOptions(dataDir), window);
  std::string error;
  bool noDisplay = false;
  if (!host.Open(error, noDisplay) || !host.Start(error)) {
    Report(fd, "error start: " + error);
    return 1;
  }
  return PlayToRunEnd(fd, host.GetWorld(), [&] { host.Frame(kMemDt); });
}

int MemHeadlessChild(int fd, const std::string& dataDir) {
  engine::Log::SetStderr(false);
  game::PilotoAutomatico::Pedir(true, kMemRunSeconds);
  engine::HeadlessHost host(MemOptions(dataDir));
  std::string error;
  if (!host.Start(error)) {
    Report(fd, "error start: " + error);
    return 1;
  }
  return PlayToRunEnd(fd, host.GetWorld(), [&] { host.Driver().Step(1); });
}

// ---- the parent ----------------------------------------------------------------------------------------

std::filesystem::path MemDataDir() { return benchchild::DataDir("pawbolt_bench_memory_"); }

void BM_PeakMemory(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  const char* kinds[] = {"bare", "window", "headless"};
  std::vector<double> peaks[3];
  std::string last[3];
  for (auto _ : state) {
    for (int i = 0; i < rounds; ++i) {
      for (int k = 0; k < 3; ++k) {
        const int kind = (k + i) % 3;
        benchchild::Run run;
        std::string error;
        if (!benchchild::Spawn(kMemChildFlag, kinds[kind], (MemDataDir() / kinds[kind]).string(), run,
                               error)) {
          state.SkipWithError(error.c_str());
          return;
        }
        peaks[kind].push_back(run.peakMb);
        last[kind] = run.report;
      }
    }
  }
  const double bare = benchchild::Median(peaks[0]), window = benchchild::Median(peaks[1]),
               headless = benchchild::Median(peaks[2]);
  const auto spread = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  state.counters["bare_mb"] = bare;
  state.counters["window_mb"] = window;
  state.counters["headless_mb"] = headless;
  std::printf(
      "peak resident memory, median of %d rounds (spread): bare SDL+GL window %.1f MB (%.1f), the "
      "window to the menu and a %.0f s run %.1f MB (%.1f; goal at most 120), headless the same %.1f MB "
      "(%.1f; goal at most 40)\n  last window: %s\n  last headless: %s\n",
      rounds, bare, spread(peaks[0]), kMemRunSeconds, window, spread(peaks[1]), headless, spread(peaks[2]),
      last[1].c_str(), last[2].c_str());
}
BENCHMARK(BM_PeakMemory)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchchild::Main(argc, argv, kMemChildFlag, MemDataDir(),
                          [](const std::string& kind, int fd, const std::string& dataDir) {
                            return kind == "bare"     ? MemBareChild(fd)
                                   : kind == "window" ? MemWindowChild(fd, dataDir)
                                                      : MemHeadlessChild(fd, dataDir);
                          });
}
