// GL frame costs at 1280x720 on the offscreen driver (Mesa's software renderer when there is no
// GPU): a bare clear and swap, the floor (every pixel shaded once by the scene's own lit, fogged
// program: no frame of the game can cost less), the demo's look (a lit box, a plane under fog, a
// sky), a crowd of 300 boxes, and a running frame of each level of the real game with the full
// crowd out, drawn as the window draws it. Each frame ends in glFinish so the time is the GPU's too, not just
// the queueing. Scenes report their cost as a multiple of the bare frame (x_bare) and of the floor (x_floor),
// which strips out the driver's fixed swap cost and makes figures from different machines comparable. Heap
// allocations count our own operator new only, inside the frame (the benchmark library's loop start allocates
// a little); the driver allocates through malloc and is not ours to fix. cpu_ms is the process's CPU time per
// frame, every thread's (the software renderer's raster threads too), and cpu_x_floor its ratio to the
// floor's: on a machine shared with other work it moves far less than the wall time does.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <time.h>
#include <unistd.h>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/sdl/gl_program.h"
#include "engine/host/sdl/gl_render_backend.h"
#include "engine/host/sdl/sdl_host.h"
#include "game/common/estado_processo.h"
#include "game/player/player_status.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "tests/engine/host_sdl/offscreen_host.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60;
constexpr int kWarmFrames = 60;  // pools, instance buffers and the driver's caches at full size

// Seconds per bare and per floor frame from the latest such run in this process; 0 until one has run.
double bareSeconds = 0;
double floorSeconds = 0;
double floorCpuSeconds = 0;  // the floor's CPU time per frame, all threads

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU counters of a scene's measured loop: per frame, and against the floor's.
void SetCpuCounters(benchmark::State& state, double cpuSeconds, long long frames) {
  if (frames <= 0) return;
  const double perFrame = cpuSeconds / static_cast<double>(frames);
  state.counters["cpu_ms"] = perFrame * 1000;
  if (floorCpuSeconds > 0) state.counters["cpu_x_floor"] = perFrame / floorCpuSeconds;
}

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

// The floor: one full-screen triangle through the mesh program, lit and half in fog, so every pixel
// runs the scene's own fragment shader once. The instance attributes are constants (no arrays).
struct FloorPass {
  engine::GlProgram program;
  GLuint vao = 0, buffer = 0;
  bool Init(std::string& error) {
    if (!program.Build("floor", engine::GlRenderBackend::MeshVertexSource(),
                       engine::GlRenderBackend::MeshFragmentSource(), error))
      return false;
    // Position and normal interleaved, in clip space; the fog runs across the screen.
    const float vertices[] = {-1, -1, 0.5f, 0, 0, -1, 3, -1, 0.5f, 0, 0, -1, -1, 3, 0.5f, 0, 0, -1};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
  }
  void Draw() const {
    glUseProgram(program.Id());
    // Identity view and projection: the positions are in clip space already (w = 1).
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, identity);
    glUniform3f(program.Uniform("uCameraPosition"), 0, 0, 0);
    glUniform3f(program.Uniform("uCameraForward"), 0, 0, 1);
    glUniform1f(program.Uniform("_CurveStrength"), 0);
    glUniform1f(program.Uniform("_CurveStrengthHorizontal"), 0);
    glUniform3f(program.Uniform("uLightDirection"), 0, -0.5f, 0.87f);
    glUniform3f(program.Uniform("uLightColor"), 1, 1, 1);
    glUniform3f(program.Uniform("uAmbient"), 0.4f, 0.4f, 0.4f);
    glUniform3f(program.Uniform("uFogColor"), 0.8f, 0.8f, 0.9f);
    glUniform3f(program.Uniform("uFog"), 1, 0.5f, 3);
    glBindVertexArray(vao);
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4f(2 + i, i == 0, i == 1, i == 2, i == 3);
    glVertexAttrib4f(6, 0.3f, 0.6f, 0.2f, 1);
    glVertexAttrib4f(7, 0, 0, 0, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }
  ~FloorPass() {
    if (buffer) glDeleteBuffers(1, &buffer);
    if (vao) glDeleteVertexArrays(1, &vao);
  }
};

void FloorFrame(SDL_Window* window, const FloorPass& pass) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pass.Draw();
  SDL_GL_SwapWindow(window);
  glFinish();
}

void BM_GlFloorFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::string error;
  auto host = OpenHost("BenchGlEmpty", error);
  SDL_Window* window = host ? SDL_GL_GetCurrentWindow() : nullptr;
  FloorPass pass;
  if (!window || !pass.Init(error)) {
    state.SkipWithError(
        ("no offscreen GL context or floor program: " + (error.empty() ? std::string(SDL_GetError()) : error))
            .c_str());
    return;
  }
  const double bare = bareSeconds > 0 ? bareSeconds : 0;
  for (int i = 0; i < kWarmFrames; ++i) FloorFrame(window, pass);
  long long frames = 0;
  const double cpuStart = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    FloorFrame(window, pass);
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (frames > 0) floorSeconds = seconds / static_cast<double>(frames);
  if (frames > 0) floorCpuSeconds = (ProcessCpuSeconds() - cpuStart) / static_cast<double>(frames);
  SetCpuCounters(state, ProcessCpuSeconds() - cpuStart, frames);
  if (bare > 0) state.counters["x_bare"] = floorSeconds / bare;
  state.counters["x_floor"] = 1;
  state.counters["draw_calls"] = 1;
}
BENCHMARK(BM_GlFloorFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  const double cpuStart = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long long before = bench::allocations.load();
    host->Frame(kDt);
    glFinish();
    allocs += bench::allocations.load() - before;
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SetCpuCounters(state, ProcessCpuSeconds() - cpuStart, frames);
  if (frames > 0 && bare > 0) state.counters["x_bare"] = seconds / static_cast<double>(frames) / bare;
  if (frames > 0 && floorSeconds > 0)
    state.counters["x_floor"] = seconds / static_cast<double>(frames) / floorSeconds;
  state.counters["draw_calls"] = host->Backend()->DrawCalls();
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}

void BM_GlDemoScene(benchmark::State& state) { RunScene(state, "BenchGlDemo"); }
BENCHMARK(BM_GlDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlCrowd300Boxes(benchmark::State& state) { RunScene(state, "BenchGlCrowd"); }
BENCHMARK(BM_GlCrowd300Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string GameAssets() {
  if (const char* env = std::getenv("PAWBOLT_ASSETS")) return env;
  return PAWBOLT_BENCH_ASSETS;
}

// The full crowd: every segment's whole pool out, as at full difficulty (as bench_run sets it).
void CallTheCrowd(game::GameManager& gm) {
  gm.minQtdInimigos = gm.maxQtdInimigos;
  for (const auto& ref : gm.cenariosInstanciados)
    if (game::Cenario* c = ref.Get()) c->ReposicionarInimigos();
}

void StepFrames(engine::SdlHost& host, int n) {
  for (int i = 0; i < n; ++i) {
    host.Frame(kDt);
    glFinish();
  }
}

// A running frame of a level as the window draws it (the window's own frame: no offscreen copy
// unless the backend makes one), the game's HUD over it.
void BM_GlRunningFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const int level = static_cast<int>(state.range(0));
  // hud: 1 the whole frame, 0 the frame without the UI pass, 2 the UI pass alone, again and
  // again over the last frame (what the HUD costs, without the scene's noise around it).
  const bool hud = state.range(1) != 0;
  const bool hudAlone = state.range(1) == 2;
  game::ReiniciarEstadoDoProcesso();
  game::PedirPartidaDireta(level);
  engine::HostOptions options;
  options.dataDir = (DataDir() / ("level" + std::to_string(level))).string();
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  options.assetsDir = GameAssets();
  options.scene = game::GameManager::kCenaJogo;
  options.language = "en";
  engine::WindowOptions window;
  window.width = kWidth;
  window.height = kHeight;
  window.vsync = false;
  auto host = std::make_unique<engine::SdlHost>(options, window);
  std::string error;
  bool noDisplay = false;
  if (!host->Open(error, noDisplay) || !host->Start(error) || !host->Backend()) {
    state.SkipWithError(("the windowed game did not start: " + error).c_str());
    return;
  }
  StepFrames(*host, 2);
  if (game::PlayerStatus* ps = game::PlayerStatus::GetInstance()) ps->hitpoints = 1'000'000;
  StepFrames(*host, 300);
  game::GameManager* gm = game::GameManager::GetInstance();
  if (!gm || !gm->Inicializado() || gm->DeuGameOver()) {
    state.SkipWithError("the run is not under way after the warm-up");
    return;
  }
  CallTheCrowd(*gm);
  // Without the HUD, what the UI pass costs shows as the difference.
  if (!hud) host->Backend()->SetUi(nullptr);
  StepFrames(*host, 120);
  long long frames = 0, allocs = 0;
  const double cpuStart = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  engine::GlUiRenderer& ui = host->Backend()->UiRenderer();
  const engine::UISystem* uiSystem = host->GetWorld().GetSystem<engine::UISystem>();
  const engine::Vec2 screen{static_cast<float>(kWidth), static_cast<float>(kHeight)};
  for (auto _ : state) {
    const long long before = bench::allocations.load();
    if (hudAlone && uiSystem) {
      ui.Prepare(*uiSystem, screen);
      ui.Draw(*uiSystem, screen);
    } else {
      host->Frame(kDt);
    }
    glFinish();
    allocs += bench::allocations.load() - before;
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SetCpuCounters(state, ProcessCpuSeconds() - cpuStart, frames);
  if (frames > 0 && floorSeconds > 0)
    state.counters["x_floor"] = seconds / static_cast<double>(frames) / floorSeconds;
  if (frames > 0 && bareSeconds > 0)
    state.counters["x_bare"] = seconds / static_cast<double>(frames) / bareSeconds;
  state.counters["draw_calls"] = hudAlone ? ui.DrawCalls() : host->Backend()->DrawCalls();
  if (!hudAlone) state.counters["ktris"] = static_cast<double>(host->Backend()->SceneTriangles()) / 1000;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
  state.counters["running"] = gm->Inicializado() && !gm->DeuGameOver() ? 1 : 0;
  if (hud) {
    // What the UI's last frame drew, by kind of quad: quads and covered pixels (thousands).
    static const char* const kKindNames[engine::GlUiRenderer::kKinds] = {
        "image", "filled", "sprite", "filled_sprite", "text", "outlined", "rounded"};
    for (int kind = 0; kind < engine::GlUiRenderer::kKinds; ++kind) {
      if (ui.KindQuads(kind) == 0) continue;
      state.counters[std::string("q_") + kKindNames[kind]] = ui.KindQuads(kind);
      state.counters[std::string("kpx_") + kKindNames[kind]] = ui.KindPixels(kind) / 1000;
    }
  }
  state.SetLabel(gm->prefabCenario);
}
// PAWBOLT_BENCH_GL_FRAMES=N measures exactly N running frames: the run then reaches the same
// place in every build, so two builds' frames (and perf's counts over them) compare like for like.
benchmark::internal::Benchmark* FixedFrames(benchmark::internal::Benchmark* b) {
  const char* env = std::getenv("PAWBOLT_BENCH_GL_FRAMES");
  const long frames = env ? std::strtol(env, nullptr, 10) : 0;
  return frames > 0 ? b->Iterations(frames) : b;
}
[[maybe_unused]] benchmark::internal::Benchmark* const runningFrames =
    FixedFrames(benchmark::RegisterBenchmark("BM_GlRunningFrame", BM_GlRunningFrame)
                    ->ArgsProduct({{1, 2, 3, 4}, {1, 0}})
                    ->Args({1, 2})
                    ->ArgNames({"level", "hud"})
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime());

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
