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
// benchmark runs both without it, as the first start after an install).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/menu/menu_manager.h"
#include "game/run/game_manager.h"

extern char** environ;

namespace {

constexpr int kColdWidth = 1280;
constexpr int kColdHeight = 720;
constexpr float kColdDt = 1.0f / 60;
constexpr int kColdMaxFrames = 600;
constexpr const char* kChildFlag = "--cold-start-child";

using ColdClock = std::chrono::steady_clock;

double MsSince(ColdClock::time_point start) {
  return std::chrono::duration<double, std::milli>(ColdClock::now() - start).count();
}

std::string ColdAssets() {
  if (const char* env = std::getenv("PAWBOLT_ASSETS")) return env;
  return PAWBOLT_BENCH_ASSETS;
}

void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) std::perror("bench_cold_start: report");
}

// ---- the two children ----------------------------------------------------------------------------------

int BareChild(int fd) {
  const auto start = ColdClock::now();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Report(fd, std::string("error SDL_Init: ") + SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kColdWidth,
                                        kColdHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    Report(fd, std::string("error window: ") + SDL_GetError());
    return 1;
  }
  const double opened = MsSince(start);
  glViewport(0, 0, kColdWidth, kColdHeight);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  char line[96];
  std::snprintf(line, sizeof line, "ok frames 1 open %.1f interactive %.1f", opened, MsSince(start));
  Report(fd, line);
  return 0;
}

// A press at the centre of the main panel's play button would reach it.
bool MenuInteractive(engine::World& world) {
  game::MenuManager* menu = game::MenuManager::GetInstance();
  if (!menu) return false;
  engine::Node* panel = menu->panelMenuPrincipal.Get();
  engine::Button* play = menu->btJogar.Get();
  if (!panel || !panel->ActiveInHierarchy() || !play) return false;
  auto* ui = world.GetSystem<engine::UISystem>();
  if (!ui || !ui->IsInteractable(play->GetNode())) return false;
  // The press must reach a button of the main panel (the play button, unless the layout lays another
  // one over it), not a screen in front of it.
  const engine::Rect rect = ui->ScreenRect(play->GetNode());
  const engine::Node* target = ui->PointerTarget(rect.Center());
  if (!target || !target->GetComponent<engine::Button>()) return false;
  for (const engine::Node* n = target; n; n = n->Parent())
    if (n == panel) return true;
  return false;
}

int MenuChild(int fd, const std::string& dataDir) {
  const auto start = ColdClock::now();
  engine::Log::SetStderr(false);
  engine::HostOptions options;
  options.dataDir = dataDir;
  options.assetsDir = ColdAssets();
  options.scene = game::GameManager::kCenaJogo;
  options.language = "en";
  engine::WindowOptions window;
  window.width = kColdWidth;
  window.height = kColdHeight;
  window.vsync = false;
  engine::SdlHost host(options, window);
  std::string error;
  bool noDisplay = false;
  if (!host.Open(error, noDisplay)) {
    Report(fd, "error open: " + error);
    return 1;
  }
  const double opened = MsSince(start);
  if (!host.Start(error)) {
    Report(fd, "error start: " + error);
    return 1;
  }
  const double started = MsSince(start);
  for (int frame = 1; frame <= kColdMaxFrames; ++frame) {
    host.Frame(kColdDt);
    glFinish();
    if (MenuInteractive(host.GetWorld())) {
      char line[160];
      std::snprintf(line, sizeof line, "ok frames %d open %.1f start %.1f interactive %.1f", frame, opened,
                    started, MsSince(start));
      Report(fd, line);
      return 0;
    }
  }
  Report(fd, "error the menu took no press within the frames allowed");
  return 1;
}

// ---- the parent ----------------------------------------------------------------------------------------

struct ColdRun {
  double ms = 0;
  std::string report;
};

std::filesystem::path ColdDataDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path d = std::filesystem::temp_directory_path(ec) /
                              ("pawbolt_bench_cold_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(d, ec);
    return d;
  }();
  return dir;
}

bool Spawn(const char* kind, ColdRun& out, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "pipe failed";
    return false;
  }
  const std::string fd = std::to_string(fds[1]);
  const std::string dataDir = ColdDataDir().string();
  char* argv[] = {
      const_cast<char*>("/proc/self/exe"), const_cast<char*>(kChildFlag),      const_cast<char*>(kind),
      const_cast<char*>(fd.c_str()),       const_cast<char*>(dataDir.c_str()), nullptr};
  pid_t pid = 0;
  const auto start = ColdClock::now();
  const int spawned = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    error = std::string("spawn failed: ") + std::strerror(spawned);
    return false;
  }
  std::string report;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    report.append(buffer, static_cast<size_t>(n));
    if (report.find('\n') != std::string::npos) break;
  }
  out.ms = MsSince(start);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!report.empty() && report.back() == '\n') report.pop_back();
  out.report = report;
  if (report.rfind("ok", 0) != 0) {
    error = std::string(kind) + ": " + (report.empty() ? "no report (the child died)" : report);
    return false;
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ColdStartToMenu(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  std::vector<double> bare, menu;
  std::string lastBare, lastMenu;
  for (auto _ : state) {
    // One unmeasured start of each: the data folder gets its files, the disk cache the libraries.
    std::string error;
    ColdRun run;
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
  const double bareMs = Median(bare);
  const double menuMs = Median(menu);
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
BENCHMARK(BM_ColdStartToMenuNoShaderCache)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // No display and no sound device unless the caller's environment says otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 5 && std::strcmp(argv[1], kChildFlag) == 0) {
    const int fd = std::atoi(argv[3]);
    const int code = std::strcmp(argv[2], "bare") == 0 ? BareChild(fd) : MenuChild(fd, argv[4]);
    // What a start costs ends at the report; tearing down is no part of it.
    std::fflush(nullptr);
    _exit(code);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(ColdDataDir(), ec);
  return 0;
}
