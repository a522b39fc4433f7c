// Two hours of game time played by the bot headless, as `pawbolt --headless --autoplay` plays, on
// level 1 with its own crowd: the soak. A kid that catches the animal is sent off at once, as the
// pepper does, and the hitpoints are many, so no catch ends the run. It checks what a long run
// must keep:
//   rss_growth_kb      resident memory of the last sample against the first after the warm-up
//   max_abs_z          the animal's |z|: the floating origin keeps it under its limit plus a few segments
//   distance_error     |the run's distance - the integral of the animal's speed| / the distance,
//                      the frames of a catch and its release summed apart (held_frames_m)
//   allocs_per_frame   heap allocations per frame after the warm-up (the goal is 0)
// The assets are the source tree's (found from this file's path; PAWBOLT_ASSETS overrides it);
// PAWBOLT_SOAK_MINUTES plays that many minutes of game time instead of 120, for a quick look.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/headless/host_world.h"
#include "game/bot/piloto_automatico.h"
#include "game/common/estado_processo.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"
#include "game/scene/game_scene.h"

namespace {

constexpr float kDtSoak = 1.0f / 60.0f;
constexpr long long kMinutosSoak = 120;
// The intro, the countdown, and past 3000 m, where every segment sends its whole pool of kids: the
// pools, the physics pairs and the draw lists are at their largest before anything is counted.
constexpr long long kQuadrosAquecimentoSoak = 60LL * 60 * 10;
constexpr long long kIntervaloAmostraRss = 60LL * 60 * 5;  // every five minutes of game time

std::string PastaAssetsSoak() {
  if (const char* env = std::getenv("PAWBOLT_ASSETS")) return env;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

long long RssKb() {
  long long paginas = 0, residentes = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &paginas, &residentes) != 2) residentes = 0;
    std::fclose(f);
  }
  return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

bool AnimalPreso(const game::GameManager& gm) {
  for (const auto& ref : gm.cenariosInstanciados)
    if (const game::Cenario* c = ref.Get())
      for (const auto& k : c->inimigos)
        if (const game::Inimigo* kid = k.Get(); kid && kid->capturou) return true;
  return false;
}

void BM_Soak(benchmark::State& state) {
  engine::Log::SetStderr(false);
  char modelo[] = "/tmp/pawbolt-soak-XXXXXX";
  const char* feita = mkdtemp(modelo);
  if (!feita) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string pasta = feita;
  game::ReiniciarEstadoDoProcesso();
  game::PedirPartidaDireta(1);
  game::PilotoAutomatico::Pedir(true);
  engine::HostOptions opcoes;
  opcoes.headless = true;
  opcoes.frameTime = kDtSoak;
  opcoes.scene = game::GameManager::kCenaJogo;
  opcoes.assetsDir = PastaAssetsSoak();
  opcoes.dataDir = pasta;
  opcoes.language = "en";
  engine::HostWorldSettings ajustes;
  ajustes.beforeScene = [](engine::World& world) {
    if (auto* audio = world.GetSystem<engine::AudioSystem>())
      audio->SetBackend(std::make_unique<engine::NullAudioBackend>(false));
  };
  engine::HostWorld host;
  std::string erro;
  if (!engine::StartHostWorld(opcoes, std::move(ajustes), host, erro)) {
    state.SkipWithError(("the run could not start: " + erro).c_str());
    return;
  }
  engine::World& world = *host.world;
  for (int i = 0; i < 2; ++i) world.Step(kDtSoak);
  if (game::PlayerStatus* ps = game::PlayerStatus::GetInstance()) ps->hitpoints = 1'000'000;
  game::GameManager* gm = game::GameManager::GetInstance();
  game::PilotoAutomatico* piloto = game::PilotoAutomatico::GetInstance();
  const game::PlayerController* pc = game::PlayerController::GetInstance();
  engine::Node* animal = gm ? gm->jogador.Get() : nullptr;
  if (!gm || !piloto || !pc || !animal) {
    state.SkipWithError("the scene has no run controller, bot or animal");
    return;
  }

  long long quadros = 0, capturas = 0, alocacoes = 0;
  bool anteriorPreso = true;  // the very first frame has no move before it to tell
  long long rssInicial = 0, rssFinal = 0, rssMax = 0;
  double integral = 0, presoDistancia = 0, anteriorPasso = 0, distanciaInicial = 0, maxZ = 0;
  long long minutos = kMinutosSoak;
  if (const char* env = std::getenv("PAWBOLT_SOAK_MINUTES")) minutos = std::max(12LL, std::atoll(env));
  const long long quadrosSoak = minutos * 60 * 60;
  for (auto _ : state) {
    for (long long i = 0; i < quadrosSoak; ++i) {
      if (i == kQuadrosAquecimentoSoak) {
        engine::Log::ClearMemory();
        rssInicial = rssMax = RssKb();
        alocacoes = bench::allocations.load();
        distanciaInicial = gm->GetDistanciaCorrida();
        integral = 0;
        presoDistancia = 0;
      }
      const bool presoAntes = AnimalPreso(*gm);
      const double distanciaAntes = gm->GetDistanciaCorrida();
      world.Step(kDtSoak);
      ++quadros;
      // The animal's own speed this frame, as its controller moved it: the run's speed, more in flight.
      // The run's distance is taken at the start of its frame, so each frame's change tells the
      // previous frame's move. The frames of a catch and of its release move the animal by the kid's
      // hold, not by its speed: they are summed apart.
      const double mudanca = gm->GetDistanciaCorrida() - distanciaAntes;
      if (anteriorPreso)
        presoDistancia += mudanca;
      else
        integral += anteriorPasso;
      anteriorPreso = presoAntes || AnimalPreso(*gm);
      anteriorPasso = gm->Fase() == game::FaseCorrida::CORRENDO
                          ? static_cast<double>(gm->ObterVelocidade()) * kDtSoak *
                                (gm->EstaNoAr() ? static_cast<double>(pc->multiplicadorVelAereo) : 1.0)
                          : 0.0;
      if (AnimalPreso(*gm)) {
        ++capturas;
        gm->AfastarInimigos(1, game::MotivoAfastar::PIMENTA);
      }
      maxZ = std::max(maxZ, static_cast<double>(std::fabs(animal->Position().z)));
      if (i > kQuadrosAquecimentoSoak && i % kIntervaloAmostraRss == 0) rssMax = std::max(rssMax, RssKb());
    }
  }
  alocacoes = bench::allocations.load() - alocacoes;
  rssFinal = RssKb();
  const double distancia = gm->GetDistanciaCorrida() - distanciaInicial;
  const long long quadrosMedidos = quadros - kQuadrosAquecimentoSoak;
  state.counters["game_hours"] = static_cast<double>(quadros) * kDtSoak / 3600.0;
  state.counters["distance_m"] = gm->GetDistanciaCorrida();
  state.counters["catches_sent_off"] = static_cast<double>(capturas);
  state.counters["coins"] = piloto->Moedas();
  state.counters["items"] = piloto->Itens();
  state.counters["rss_first_kb"] = static_cast<double>(rssInicial);
  state.counters["rss_growth_kb"] = static_cast<double>(std::max(rssFinal, rssMax) - rssInicial);
  state.counters["max_abs_z"] = maxZ;
  state.counters["z_limit"] = gm->distanciaLimite;
  state.counters["held_frames_m"] = presoDistancia;
  state.counters["distance_error"] =
      distancia > 0 ? std::fabs(distancia - integral - presoDistancia) / distancia : 1;
  state.counters["allocs_per_frame"] = static_cast<double>(alocacoes) / static_cast<double>(quadrosMedidos);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(quadros), benchmark::Counter::kIsRate);
  state.counters["running"] = gm->Fase() == game::FaseCorrida::CORRENDO ? 1 : 0;

  game::PilotoAutomatico::Pedir(false);
  host.world.reset();
  if (host.logFileOpen) engine::Log::CloseFile();
  std::error_code ec;
  std::filesystem::remove_all(pasta, ec);
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
