#pragma once
// What the start-up benchmarks (bench_cold_start, bench_memory) share: each figure comes from a
// fresh child process of the benchmark's own program, which reports one line ("ok ..." or
// "error ...") on a pipe and exits; the parent times the child from its spawn to that line and reads
// its peak resident set from wait4's rusage. The reference child is a bare SDL window with a GL 3.3
// context that shows one cleared frame.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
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

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/menu/menu_manager.h"

extern char** environ;

namespace benchchild {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline std::string Assets() {
  if (const char* env = std::getenv("PAWBOLT_ASSETS")) return env;
  return PAWBOLT_BENCH_ASSETS;
}

// The child's one line to the parent.
inline void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) std::perror("benchmark child: report");
}

// The bare reference: a window with a GL 3.3 context; null (reported) when it cannot open.
inline SDL_Window* OpenBareWindow(int fd, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Report(fd, std::string("error SDL_Init: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL);
  if (!window || !SDL_GL_CreateContext(window)) {
    Report(fd, std::string("error window: ") + SDL_GetError());
    return nullptr;
  }
  return window;
}

// Its one frame: cleared, swapped and finished.
inline void ShowClearedFrame(SDL_Window* window, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
}

// A press at the centre of the main panel's play button would reach a button of that panel (the
// play button, unless the layout lays another one over it), not a screen in front of it.
inline bool MenuInteractive(engine::World& world) {
  game::MenuManager* menu = game::MenuManager::GetInstance();
  if (!menu) return false;
  engine::Node* panel = menu->panelMenuPrincipal.Get();
  engine::Button* play = menu->btJogar.Get();
  if (!panel || !panel->ActiveInHierarchy() || !play) return false;
  auto* ui = world.GetSystem<engine::UISystem>();
  if (!ui || !ui->IsInteractable(play->GetNode())) return false;
  const engine::Rect rect = ui->ScreenRect(play->GetNode());
  const engine::Node* target = ui->PointerTarget(rect.Center());
  if (!target || !target->GetComponent<engine::Button>()) return false;
  for (const engine::Node* n = target; n; n = n->Parent())
    if (n == panel) return true;
  return false;
}

// A folder of this benchmark run's own, made once; the caller removes it at the end.
inline std::filesystem::path DataDir(const char* prefix) {
  static const std::filesystem::path dir = [prefix] {
    std::error_code ec;
    std::filesystem::path d = std::filesystem::temp_directory_path(ec) /
                              (std::string(prefix) + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(d, ec);
    return d;
  }();
  return dir;
}

struct Run {
  double ms = 0;      // from the spawn to the report's line
  double peakMb = 0;  // the child's peak resident set
  std::string report;
};

// Starts this program as `exe flag kind fd dataDir`, waits for its line and its exit.
inline bool Spawn(const char* flag, const char* kind, const std::string& dataDir, Run& out,
                  std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "pipe failed";
    return false;
  }
  const std::string fd = std::to_string(fds[1]);
  char* argv[] = {const_cast<char*>("/proc/self/exe"),
                  const_cast<char*>(flag),
                  const_cast<char*>(kind),
                  const_cast<char*>(fd.c_str()),
                  const_cast<char*>(dataDir.c_str()),
                  nullptr};
  pid_t pid = 0;
  const auto start = Clock::now();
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
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
  while (!report.empty() && report.back() == '\n') report.pop_back();
  out.report = report;
  if (report.rfind("ok", 0) != 0) {
    error = std::string(kind) + ": " + (report.empty() ? "no report (the child died)" : report);
    return false;
  }
  return true;
}

// The benchmark program's main: as a child (`exe flag kind fd dataDir`) it runs child(kind, fd,
// dataDir) and exits at once after its report, since tearing down is no part of what it measures;
// as the parent it runs the benchmarks, then removes the data folder. No display and no sound
// device unless the caller's environment says otherwise.
template <typename Child>
int Main(int argc, char** argv, const char* flag, const std::filesystem::path& dataDir, Child&& child) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 5 && std::strcmp(argv[1], flag) == 0) {
    const int code = child(std::string(argv[2]), std::atoi(argv[3]), std::string(argv[4]));
    std::fflush(nullptr);
    _exit(code);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return 0;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace benchchild
