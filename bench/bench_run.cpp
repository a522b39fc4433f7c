// A running frame of each level in the real game scene, as `pawbolt --headless --play --level N`
// runs it: the full segment buffer, the kids, coins and items, the HUD and the camera. Each level
// is warmed for 300 frames first (the intro flight, the countdown, every pool at its size), and the
// heap allocations of a steady running frame are counted (the goal is 0).
//
// The assets are the source tree's (found from this file's path; PAWBOLT_ASSETS overrides it).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/headless/host_world.h"
#include "game/common/estado_processo.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesAquecimento = 300;

std::string PastaAssets() {
  if (const char* env = std::getenv("PAWBOLT_ASSETS")) return env;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// One headless run of a level, started at once; its data folder goes with it.
struct Corrida {
  std::string pasta;
  engine::HostWorld host;
  bool ok = false;
  std::string erro;

  explicit Corrida(int idCenario) {
    char modelo[] = "/tmp/pawbolt-bench-XXXXXX";
    if (const char* feita = mkdtemp(modelo)) pasta = feita;
    game::ReiniciarEstadoDoProcesso();
    game::PedirPartidaDireta(idCenario);
    engine::HostOptions opcoes;
    opcoes.headless = true;
    opcoes.frameTime = kDt;
    opcoes.scene = game::GameManager::kCenaJogo;
    opcoes.assetsDir = PastaAssets();
    opcoes.dataDir = pasta;
    opcoes.language = "en";
    ok = !pasta.empty() && engine::StartHostWorld(opcoes, engine::HostWorldSettings{}, host, erro);
  }
  ~Corrida() {
    host.world.reset();
    if (host.logFileOpen) engine::Log::CloseFile();
    std::error_code ec;
    if (!pasta.empty()) std::filesystem::remove_all(pasta, ec);
  }
  engine::World& World() { return *host.world; }
};

void BM_RunningFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const int idCenario = static_cast<int>(state.range(0));
  Corrida corrida(idCenario);
  if (!corrida.ok) {
    state.SkipWithError(("the run could not start: " + corrida.erro).c_str());
    return;
  }
  engine::World& world = corrida.World();
  for (int i = 0; i < 2; ++i) world.Step(kDt);
  // The kids still chase and bump the animal, but a bench run must not end in a game over.
  if (game::PlayerStatus* ps = game::PlayerStatus::GetInstance()) ps->hitpoints = 1'000'000;
  for (int i = 0; i < kFramesAquecimento; ++i) world.Step(kDt);
  const game::GameManager* gm = game::GameManager::GetInstance();
  if (!gm || !gm->Inicializado() || gm->DeuGameOver()) {
    state.SkipWithError("the run is not under way after the warm-up");
    return;
  }
  engine::Log::ClearMemory();
  const long long antes = bench::allocations.load();
  long long quadros = 0;
  for (auto _ : state) {
    world.Step(kDt);
    ++quadros;
  }
  const long long alocacoes = bench::allocations.load() - antes;
  state.counters["nodes"] = static_cast<double>(world.NodeCount());
  state.counters["segments"] = static_cast<double>(gm->cenariosInstanciados.size());
  state.counters["allocs_per_frame"] = static_cast<double>(alocacoes) / static_cast<double>(quadros);
  state.counters["running"] = gm->Inicializado() && !gm->DeuGameOver() ? 1 : 0;
  state.SetLabel(gm->prefabCenario);
}
BENCHMARK(BM_RunningFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
