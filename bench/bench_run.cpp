// A running frame of each level in the real game scene, as `pawbolt --headless --play --level N`
// runs it: the full segment buffer, the HUD and the camera, with the full crowd (every pool's kids
// out on every segment, as from 3000 m on), coins placed ahead and an item out. Each level is
// warmed for 300 frames first (the intro flight, the countdown, every pool at its size), and the
// heap allocations of a steady running frame are counted (the goal is 0).
//
// BM_EventFrames counts the allocations of the frames where something happens: a pickup, a flight
// trail laid, a catch and its release, the pepper, and a floating-origin shift.
//
// The assets are the source tree's (found from this file's path; PAWBOLT_ASSETS overrides it).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/host/headless/host_world.h"
#include "engine/physics/physics_system.h"
#include "game/common/estado_processo.h"
#include "game/player/player_status.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"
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
    // The headless audio trace writes a line per sound played, for tests; it is not the game's cost.
    engine::HostWorldSettings ajustes;
    ajustes.beforeScene = [](engine::World& world) {
      if (auto* audio = world.GetSystem<engine::AudioSystem>())
        audio->SetBackend(std::make_unique<engine::NullAudioBackend>(false));
    };
    ok = !pasta.empty() && engine::StartHostWorld(opcoes, std::move(ajustes), host, erro);
  }
  ~Corrida() {
    host.world.reset();
    if (host.logFileOpen) engine::Log::CloseFile();
    std::error_code ec;
    if (!pasta.empty()) std::filesystem::remove_all(pasta, ec);
  }
  engine::World& World() { return *host.world; }
};

// The full crowd: every segment's whole pool out, as at full difficulty.
void ChamarMultidao(game::GameManager& gm) {
  gm.minQtdInimigos = gm.maxQtdInimigos;
  for (const auto& ref : gm.cenariosInstanciados)
    if (game::Cenario* c = ref.Get()) c->ReposicionarInimigos();
}

// Coins on the street ahead of the animal and an item out, as a run usually has.
void EspalharMoedasEItem(game::GameManager& gm) {
  engine::Node* animal = gm.jogador.Get();
  if (!animal) return;
  const float z = animal->Position().z;
  for (int i = 0; i < 12; ++i) gm.ColocarMoeda(engine::Vec3(i % 3 - 1.0f, 0.5f, z + 20 + 3.0f * i));
  gm.LiberaItem(engine::Vec3(0, 0, z + 60));
}

// A run under way after the warm-up, with the crowd and coins out; null with the reason set.
game::GameManager* PrepararCorrida(Corrida& corrida, benchmark::State& state) {
  if (!corrida.ok) {
    state.SkipWithError(("the run could not start: " + corrida.erro).c_str());
    return nullptr;
  }
  engine::World& world = corrida.World();
  for (int i = 0; i < 2; ++i) world.Step(kDt);
  // The kids still chase and catch the animal, but a bench run must not end in a game over.
  if (game::PlayerStatus* ps = game::PlayerStatus::GetInstance()) ps->hitpoints = 1'000'000;
  for (int i = 0; i < kFramesAquecimento; ++i) world.Step(kDt);
  game::GameManager* gm = game::GameManager::GetInstance();
  if (!gm || !gm->Inicializado() || gm->DeuGameOver()) {
    state.SkipWithError("the run is not under way after the warm-up");
    return nullptr;
  }
  ChamarMultidao(*gm);
  EspalharMoedasEItem(*gm);
  // The crowd closes in and the physics step meets its most pairs before anything is counted.
  for (int i = 0; i < kFramesAquecimento; ++i) world.Step(kDt);
  return gm;
}

// The measured frame on its own, so a profiler can count just it:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*QuadroMedido*'
//     build/bench/bench_run --benchmark_filter='RunningFrame/1' --benchmark_min_time=0.05
// (one command line). The timed rounds run some 20,000 frames, over which the crowd closes in and
// bunches on the animal; --benchmark_min_time=8 under callgrind counts that frame, 0.05 the one
// just after the warm-up.
[[gnu::noinline]] void QuadroMedido(engine::World& world) { world.Step(kDt); }

int KidsAtivos(const game::GameManager& gm) {
  int n = 0;
  for (const auto& ref : gm.cenariosInstanciados)
    if (const game::Cenario* c = ref.Get())
      for (const auto& k : c->inimigos)
        if (const game::Inimigo* kid = k.Get(); kid && kid->GetNode().ActiveInHierarchy()) ++n;
  return n;
}

void BM_RunningFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const int idCenario = static_cast<int>(state.range(0));
  Corrida corrida(idCenario);
  game::GameManager* gm = PrepararCorrida(corrida, state);
  if (!gm) return;
  engine::World& world = corrida.World();
  engine::Log::ClearMemory();
  const long long antes = bench::allocations.load();
  long long quadros = 0;
  for (auto _ : state) {
    QuadroMedido(world);
    ++quadros;
  }
  const long long alocacoes = bench::allocations.load() - antes;
  state.counters["nodes"] = static_cast<double>(world.NodeCount());
  if (const auto* physics = world.GetSystem<engine::PhysicsSystem>()) {
    state.counters["colliders"] = static_cast<double>(physics->ColliderCount());
    state.counters["bodies"] = static_cast<double>(physics->BodyCount());
    state.counters["pairs"] = static_cast<double>(physics->PairCount());
  }
  state.counters["segments"] = static_cast<double>(gm->cenariosInstanciados.size());
  state.counters["kids"] = KidsAtivos(*gm);
  state.counters["allocs_per_frame"] = static_cast<double>(alocacoes) / static_cast<double>(quadros);
  state.counters["running"] = gm->Inicializado() && !gm->DeuGameOver() ? 1 : 0;
  state.SetLabel(gm->prefabCenario);
}
BENCHMARK(BM_RunningFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// Puts the first active kid just ahead of the animal, so it runs into it in the next frame.
void TrazerUmKid(game::GameManager& gm, engine::Node& animal) {
  if (gm.EstaNoAr()) return;
  for (const auto& ref : gm.cenariosInstanciados)
    if (game::Cenario* c = ref.Get())
      for (const auto& k : c->inimigos)
        if (game::Inimigo* kid = k.Get(); kid && kid->GetNode().ActiveInHierarchy()) {
          kid->GetNode().SetPosition(animal.Position() + engine::Vec3(0, 0, 0.6f));
          return;
        }
}

// One round of the frames where something happens, each followed by a few plain frames: a coin
// under the animal's feet, a flight with its trail, a kid brought onto the animal (a catch), the
// pepper that makes it let go, and a jump to just before the floating-origin shift.
void BM_EventFrames(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Corrida corrida(1);
  game::GameManager* gm = PrepararCorrida(corrida, state);
  if (!gm) return;
  engine::World& world = corrida.World();
  engine::Node* animal = gm->jogador.Get();
  auto passos = [&world](int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  };
  auto rodada = [&] {
    const engine::Vec3 p = animal->Position();
    gm->ColocarMoeda(p + engine::Vec3(0, 0.5f, 1.5f));  // a pickup in the next frames
    passos(10);
    gm->AtivarModoAereo(1);  // a flight and its trail
    passos(30);
    TrazerUmKid(*gm, *animal);  // a catch
    passos(10);
    gm->AfastarInimigos(1, game::MotivoAfastar::PIMENTA);  // the pepper frees the animal
    passos(30);
    engine::Vec3 q = animal->Position();  // the floating-origin shift within the next frames
    if (q.z < gm->distanciaLimite - 2) {
      q.z = gm->distanciaLimite - 2;
      animal->SetPosition(q);
    }
    passos(20);
  };
  rodada();  // warm every path once
  engine::Log::ClearMemory();
  const long long antes = bench::allocations.load();
  long long rodadas = 0;
  for (auto _ : state) {
    rodada();
    ++rodadas;
  }
  state.counters["allocs_per_round"] =
      static_cast<double>(bench::allocations.load() - antes) / static_cast<double>(rodadas);
  state.counters["running"] = gm->Inicializado() && !gm->DeuGameOver() ? 1 : 0;
}
BENCHMARK(BM_EventFrames)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The start's world build is mostly template instances (some 7,000 nodes); a kid (65 nodes: its
// three looks) is the one made most often, 10 for each segment of the street.
[[gnu::noinline]] engine::Node* CriancaMedida(engine::World& world, engine::TemplateLibrary& templates,
                                              engine::Node* pai) {
  std::string erro;
  return templates.Instantiate(world, "Criancas/crianca", pai, erro);
}

void BM_KidInstance(benchmark::State& state) {
  Corrida corrida(1);
  if (!corrida.ok) {
    state.SkipWithError(("the run could not start: " + corrida.erro).c_str());
    return;
  }
  engine::World& world = corrida.World();
  world.Step(kDt);
  auto* templates = world.GetSystem<engine::TemplateLibrary>();
  engine::Node* pai = world.CreateNode("bench");
  pai->SetActive(false);
  for (auto _ : state) {
    engine::Node* kid = CriancaMedida(world, *templates, pai);
    if (!kid) {
      state.SkipWithError("no kid");
      return;
    }
    world.Destroy(kid);
    world.Step(kDt);
  }
}
BENCHMARK(BM_KidInstance)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
