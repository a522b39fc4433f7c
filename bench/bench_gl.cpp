// GL frame costs at 1280x720 on the offscreen driver (Mesa's software renderer when there is no
// GPU): a bare clear and swap, the demo's look (a lit box, a plane under fog, a sky) and a crowd of
// 300 boxes. Each frame ends in glFinish so the time is the GPU's too, not just the queueing.
// Scenes report their cost as a multiple of the bare frame (x_bare), which strips out the driver's
// fixed swap cost and makes figures from different machines comparable. Heap allocations count
// our own operator new only, inside the frame (the benchmark library's loop start allocates a
// little); the driver allocates through malloc and is not ours to fix.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/sdl/gl_render_backend.h"
#include "engine/host/sdl/sdl_host.h"
#include "tests/engine/host_sdl/offscreen_host.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60;
constexpr int kWarmFrames = 60;  // pools, instance buffers and the driver's caches at full size

// Seconds per bare frame from the latest bare run in this process; 0 until one has run.
double bareSeconds = 0;

std::filesystem::path DataDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path d = std::filesystem::temp_directory_path(ec) /
                              ("pawbolt_bench_gl_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(d, ec);
    return d;
  }();
  return dir;
}

// The scenes and the host are the GL tests' own (offscreen_host.h), so both measure and check the
// same pictures.
void BuildEmptyScene(engine::World& world) { offscreen::AddCamera(world); }
void BuildCrowdScene(engine::World& world) { offscreen::BuildCrowdScene(world, 0); }

[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("BenchGlEmpty", BuildEmptyScene),
     engine::World::RegisterScene("BenchGlDemo", offscreen::BuildLitScene),
     engine::World::RegisterScene("BenchGlCrowd", BuildCrowdScene), true);

std::unique_ptr<engine::SdlHost> OpenHost(const char* scene, std::string& error) {
  return offscreen::OpenHost(scene, DataDir().string(), kWidth, kHeight, error, /*vsync=*/false);
}

void BareFrame(SDL_Window* window) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
}

// Seconds per bare frame on the current context, for a scene run without a bare run before it.
double MeasureBare(SDL_Window* window) {
  for (int i = 0; i < 10; ++i) BareFrame(window);
  constexpr int kFrames = 100;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) BareFrame(window);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_GlBareFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::string error;
  auto host = OpenHost("BenchGlEmpty", error);
  SDL_Window* window = host ? SDL_GL_GetCurrentWindow() : nullptr;
  if (!window) {
    state.SkipWithError(
        ("no offscreen GL context: " + (error.empty() ? std::string(SDL_GetError()) : error)).c_str());
    return;
  }
  for (int i = 0; i < kWarmFrames; ++i) BareFrame(window);
  long long frames = 0, allocs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long long before = bench::allocations.load();
    BareFrame(window);
    allocs += bench::allocations.load() - before;
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (frames > 0) bareSeconds = seconds / static_cast<double>(frames);
  state.counters["x_bare"] = 1;
  state.counters["draw_calls"] = 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_GlBareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunScene(benchmark::State& state, const char* scene) {
  engine::Log::SetStderr(false);
  std::string error;
  auto host = OpenHost(scene, error);
  SDL_Window* window = host ? SDL_GL_GetCurrentWindow() : nullptr;
  if (!window || !host->Backend()) {
    state.SkipWithError(
        ("no offscreen GL context: " + (error.empty() ? std::string(SDL_GetError()) : error)).c_str());
    return;
  }
  const double bare = bareSeconds > 0 ? bareSeconds : MeasureBare(window);
  for (int i = 0; i < kWarmFrames; ++i) {
    host->Frame(kDt);
    glFinish();
  }
  long long frames = 0, allocs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long long before = bench::allocations.load();
    host->Frame(kDt);
    glFinish();
    allocs += bench::allocations.load() - before;
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (frames > 0 && bare > 0) state.counters["x_bare"] = seconds / static_cast<double>(frames) / bare;
  state.counters["draw_calls"] = host->Backend()->DrawCalls();
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}

void BM_GlDemoScene(benchmark::State& state) { RunScene(state, "BenchGlDemo"); }
BENCHMARK(BM_GlDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlCrowd300Boxes(benchmark::State& state) { RunScene(state, "BenchGlCrowd"); }
BENCHMARK(BM_GlCrowd300Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // No display and no sound device unless the caller's environment says otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
  return 0;
}
