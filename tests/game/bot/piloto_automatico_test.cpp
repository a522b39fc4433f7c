// The bot plays only through the keys: a run it played is played again, frame for frame, by keys
// alone (the same presses fed to engine::Input on the same frames, with no bot in the scene). And it
// plays: it gets well past the kids that catch an animal nobody steers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/bot/piloto_automatico.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/support/cena_headless.h"

namespace {

using game::GameManager;
using game::PilotoAutomatico;

struct Quadro {
  bool esquerda = false;
  bool direita = false;
  bool pulo = false;
  engine::Vec3 animal{0};
  float distancia = 0;
  int moedas = 0;
};

constexpr int kSemente = 7;
constexpr int kQuadros = 60 * 40;  // the intro, the countdown and the first kids, past the first catch

// A run of level 1 started at once on a seed, with the bot at the keys or nobody.
std::unique_ptr<testsupport::CenaHeadless> Partida(bool comPiloto, uint64_t semente) {
  PilotoAutomatico::Pedir(comPiloto);
  game::PedirPartidaDireta(1);
  testsupport::CenaHeadless::Opcoes opcoes;
  opcoes.seed = semente;
  auto cena = std::make_unique<testsupport::CenaHeadless>(opcoes);
  PilotoAutomatico::Pedir(false);
  EXPECT_TRUE(cena->Ok()) << cena->Error();
  return cena;
}

// One run of the real scene on the same seed; with `teclas`, those presses are queued before each
// frame as a keyboard would send them.
std::vector<Quadro> Jogar(bool comPiloto, const std::vector<Quadro>* teclas) {
  const auto partida = Partida(comPiloto, kSemente);
  testsupport::CenaHeadless& cena = *partida;
  std::vector<Quadro> quadros;
  if (!cena.Ok()) return quadros;
  EXPECT_EQ(PilotoAutomatico::GetInstance() != nullptr, comPiloto);
  auto* input = cena.World().GetSystem<engine::Input>();
  Quadro antes;
  for (int i = 0; i < kQuadros; ++i) {
    if (teclas && i < static_cast<int>(teclas->size())) {
      const Quadro& q = (*teclas)[i];
      if (q.esquerda != antes.esquerda) input->QueueKey(engine::Key::LEFT, q.esquerda);
      if (q.direita != antes.direita) input->QueueKey(engine::Key::RIGHT, q.direita);
      if (q.pulo) {
        input->QueueKey(engine::Key::SPACE, true);
        input->QueueKey(engine::Key::SPACE, false);
      }
      antes = q;
    }
    cena.Frames(1);
    Quadro q;
    q.esquerda = input->GetKey(engine::Key::LEFT);
    q.direita = input->GetKey(engine::Key::RIGHT);
    q.pulo = input->GetKeyDown(engine::Key::SPACE);
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->jogador.Get()) q.animal = gm->jogador.Get()->Position();
    q.distancia = gm ? gm->GetDistanciaCorrida() : 0;
    const game::PlayerStatus* ps = game::PlayerStatus::GetInstance();
    q.moedas = ps ? ps->ObterMoedasColetads() : 0;
    quadros.push_back(q);
  }
  return quadros;
}

TEST(PilotoAutomatico, ItsRunIsPlayedAgainByItsKeysAlone) {
  const std::vector<Quadro> comBot = Jogar(true, nullptr);
  ASSERT_EQ(comBot.size(), static_cast<size_t>(kQuadros));
  int passosDeLado = 0;
  for (const Quadro& q : comBot) passosDeLado += q.esquerda || q.direita;
  ASSERT_GT(passosDeLado, 0) << "the bot never steered: nothing to compare";

  const std::vector<Quadro> soTeclas = Jogar(false, &comBot);
  ASSERT_EQ(soTeclas.size(), comBot.size());
  for (size_t i = 0; i < comBot.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    ASSERT_EQ(soTeclas[i].esquerda, comBot[i].esquerda);
    ASSERT_EQ(soTeclas[i].direita, comBot[i].direita);
    ASSERT_EQ(soTeclas[i].pulo, comBot[i].pulo);
    ASSERT_FLOAT_EQ(soTeclas[i].animal.x, comBot[i].animal.x);
    ASSERT_FLOAT_EQ(soTeclas[i].animal.y, comBot[i].animal.y);
    ASSERT_FLOAT_EQ(soTeclas[i].animal.z, comBot[i].animal.z);
    ASSERT_FLOAT_EQ(soTeclas[i].distancia, comBot[i].distancia);
    ASSERT_EQ(soTeclas[i].moedas, comBot[i].moedas);
  }

  // Without the keys the same seed runs another run: the keys are what made the difference.
  const std::vector<Quadro> parado = Jogar(false, nullptr);
  ASSERT_EQ(parado.size(), comBot.size());
  bool diferente = false;
  for (size_t i = 0; i < comBot.size() && !diferente; ++i)
    diferente = parado[i].animal.x != comBot[i].animal.x;
  EXPECT_TRUE(diferente);
}

// One run on a seed to its game over (or two minutes of game time), with the bot or with nobody at
// the keys; the distance it reached.
float DistanciaAteOFim(bool comPiloto, uint64_t semente) {
  const auto partida = Partida(comPiloto, semente);
  testsupport::CenaHeadless& cena = *partida;
  if (!cena.Ok()) return 0;
  const GameManager* gm = nullptr;
  for (int i = 0; i < 60 * 120; ++i) {
    cena.Frames(1);
    gm = GameManager::GetInstance();
    if (gm && gm->Fase() == game::FaseCorrida::FIM) break;
  }
  EXPECT_TRUE(gm && gm->Fase() == game::FaseCorrida::FIM) << "the run was still going";
  return gm ? gm->GetDistanciaCorrida() : 0;
}

// The kids come from the fourth segment on and close in from across the street: an animal nobody
// steers is caught by the first of them, about 200 m in. The bot gets past them, seed after seed.
TEST(PilotoAutomatico, RunsFarFartherThanAnAnimalNobodySteers) {
  float comBot = 0, parado = 0;
  for (uint64_t semente : {4u, 5u, 8u}) {
    SCOPED_TRACE(semente);
    const float bot = DistanciaAteOFim(true, semente);
    const float ninguem = DistanciaAteOFim(false, semente);
    EXPECT_GT(bot, ninguem + 100) << "bot " << bot << " m, nobody " << ninguem << " m";
    comBot += bot;
    parado += ninguem;
  }
  EXPECT_GT(comBot, 2 * parado) << "bot " << comBot << " m, nobody " << parado << " m over the seeds";
}

}  // namespace
