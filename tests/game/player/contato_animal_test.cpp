// The animal runs its own way along the street: a kid it runs into pushes it sideways or up, never
// along the run. The distance a run reports is the animal's z, so a contact that moved it along z
// would count metres it did not run (or take away some it did).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

// A run of level 1 under way, two frames in.
void IniciarCorrida(testsupport::CenaHeadless& cena, GameManager*& gm, const PlayerController*& pc) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Run("set static GameManager.jogarDeNovo true");
  testsupport::Ok(cena, "until GameManager.inicializado == true 10");
  cena.Frames(2);
  gm = GameManager::GetInstance();
  pc = PlayerController::GetInstance();
  ASSERT_TRUE(gm && pc);
}

// The first kid of the street's pools, to be put where a case wants it.
Inimigo* PrimeiroKid(const GameManager& gm) {
  for (const auto& ref : gm.cenariosInstanciados)
    if (Cenario* c = ref.Get())
      for (const auto& k : c->inimigos)
        if (Inimigo* kid = k.Get()) return kid;
  return nullptr;
}

struct CasoContato {
  const char* nome;
  float velocidade;  // the run's speed, held
  float ladoKid;     // the kid's x against the animal's
  float frenteKid;   // and its z, ahead
};

class ContatoDoAnimal : public ::testing::TestWithParam<CasoContato> {};

TEST_P(ContatoDoAnimal, AKidRunIntoMovesTheAnimalAlongTheRunByItsSpeedOnly) {
  const CasoContato caso = GetParam();
  testsupport::CenaHeadless cena;
  GameManager* gm = nullptr;
  const PlayerController* pc = nullptr;
  ASSERT_NO_FATAL_FAILURE(IniciarCorrida(cena, gm, pc));
  gm->velocidade = gm->velocidadeMaxima = caso.velocidade;  // no ramp while it is watched
  // The kids flee (no catch), so the animal catches up with one from behind and runs into it.
  gm->AfastarInimigos(30, MotivoAfastar::PIMENTA);
  Inimigo* kid = PrimeiroKid(*gm);
  ASSERT_NE(kid, nullptr);
  const engine::Node& animal = pc->GetNode();
  kid->GetNode().SetActive(true);
  kid->GetNode().SetPosition(animal.Position() + engine::Vec3(caso.ladoKid, 0, caso.frenteKid));

  float maiorDesvio = 0;
  int quadroDesvio = -1;
  for (int i = 0; i < 60; ++i) {
    const float z0 = animal.Position().z;
    cena.Frames(1);
    const float desvio = std::fabs(animal.Position().z - z0 - caso.velocidade * cena.Dt());
    if (desvio > maiorDesvio) {
      maiorDesvio = desvio;
      quadroDesvio = i;
    }
  }
  EXPECT_LT(maiorDesvio, 1e-3f) << "frame " << quadroDesvio;
}

INSTANTIATE_TEST_SUITE_P(Casos, ContatoDoAnimal,
                         ::testing::Values(CasoContato{"StraightAheadAtTheStartSpeed", 12, 0, 1.5f},
                                           CasoContato{"StraightAheadAtTopSpeed", 45, 0, 2},
                                           CasoContato{"HalfABodyAsideAtTopSpeed", 45, 0.45f, 2},
                                           CasoContato{"AlreadyBesideTheAnimal", 30, 0.3f, 0.2f},
                                           CasoContato{"InTheAnimalsHindQuarters", 30, 0, -0.4f}),
                         [](const ::testing::TestParamInfo<CasoContato>& info) { return info.param.nome; });

// A kid that holds the animal as the street is shifted back to the origin carries it along (it
// moves once, with the kid), and lets it go where it was caught, shifted as the street was: the
// run's distance goes on from there and no second shift follows.
TEST(ContatoDoAnimalNaOrigem, AnAnimalHeldAcrossTheShiftIsLetGoWhereItWasCaught) {
  testsupport::CenaHeadless cena;
  GameManager* gm = nullptr;
  const PlayerController* pc = nullptr;
  ASSERT_NO_FATAL_FAILURE(IniciarCorrida(cena, gm, pc));
  engine::Node& animal = pc->GetNode();
  if (auto* status = animal.GetComponent<PlayerStatus>()) status->hitpoints = 1000;
  Inimigo* kid = PrimeiroKid(*gm);
  ASSERT_NE(kid, nullptr);
  kid->GetNode().SetActive(true);
  kid->GetNode().SetPosition(animal.Position() + engine::Vec3(0, 0, 0.3f));
  for (int i = 0; i < 10 && !kid->capturou; ++i) cena.Frames(1);
  ASSERT_TRUE(kid->capturou);
  const float naCaptura = gm->GetDistanciaCorrida();
  const engine::Vec3 ondeFoiPego = kid->posAnimalNaCaptura;
  const engine::Vec3 kidAntes = kid->GetNode().Position();
  const engine::Vec3 animalAntes = animal.Position();

  gm->ResetarCenariosParaOrigin();  // as the running step does past the limit
  const float recuo = kid->GetNode().Position().z - kidAntes.z;
  EXPECT_NEAR(animal.Position().z - animalAntes.z, recuo, 1e-3f) << "in the kid's arms, with the kid";
  gm->AfastarInimigos(1, MotivoAfastar::PIMENTA);  // the kid lets go
  cena.Frames(1);
  ASSERT_FALSE(kid->capturou);
  EXPECT_NEAR(animal.Position().z, ondeFoiPego.z - gm->distanciaLimite, 0.5f);
  cena.Frames(10);
  EXPECT_EQ(gm->nResetsDistancia, 1);
  EXPECT_NEAR(gm->GetDistanciaCorrida(), naCaptura, 3);
}

}  // namespace
}  // namespace game
