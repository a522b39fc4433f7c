// Flight in the real scene, headless: the animal runs into the hero cape, climbs to the flight
// height, flies for the cape's seconds once up there and comes back down to the street.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "game/player/item_capa_de_heroi.h"
#include "tests/game/run/corrida_com_itens.h"

namespace game {
namespace voo_test {

using testsupport::CorridaComItens;

class Voo : public CorridaComItens {
 protected:
  // The animal runs into the cape; true once it flies.
  bool PegarCapa(int duracao) {
    ItemCapaDeHeroi* capa = Item<ItemCapaDeHeroi>();
    if (!capa) return false;
    capa->duracao = duracao;
    PorNaFrente(*capa, 3);
    return Ate([&] { return !capa->GetNode().ActiveSelf(); }, 60) && gm->EstaNoAr();
  }
  // Frames until the flight ends, the frame that ends it included; -1 past `max`.
  int QuadrosAteAterrissar(int max) {
    for (int n = 1; n <= max; ++n) {
      cena.Frames(1);
      if (!gm->EstaNoAr()) return n;
    }
    return -1;
  }
};

struct CasoVoo {
  const char* nome;
  int duracao;
};

class DuracaoDoVoo : public Voo, public ::testing::WithParamInterface<CasoVoo> {};

TEST_P(DuracaoDoVoo, LastsTheClimbThenTheCapesSecondsThenOneFrame) {
  const CasoVoo c = GetParam();
  Iniciar();
  const float dt = cena.Dt();
  const float y0 = Animal().Position().y;
  const float subida = (gm->yModoAereo - y0) / gm->velSubidaProAereo;
  ASSERT_TRUE(PegarCapa(c.duracao));
  EXPECT_FLOAT_EQ(gm->ObterDuracaoInicialNoAr(), static_cast<float>(c.duracao));
  EXPECT_TRUE(ps->capaHeroi->ActiveSelf());

  // The frame of the pickup flew already; then the climb, where the timer waits.
  int quadros = 1;
  while (!gm->completouSubidaAereo && quadros < 1000) {
    EXPECT_FLOAT_EQ(gm->ObterTempoRestanteNoAr(), static_cast<float>(c.duracao));
    cena.Frames(1);
    ++quadros;
  }
  EXPECT_NEAR(static_cast<float>(quadros) * dt, subida, 1.5f * dt) << "the climb";
  EXPECT_FLOAT_EQ(Animal().Position().y, gm->yModoAereo);
  const int resto = QuadrosAteAterrissar(60 * (c.duracao + 2));
  ASSERT_GT(resto, 0) << "the flight never ended";
  EXPECT_NEAR(static_cast<float>(quadros + resto) * dt, subida + static_cast<float>(c.duracao) + dt,
              1.5f * dt);
  EXPECT_FALSE(ps->capaHeroi->ActiveSelf());
  EXPECT_NEAR(gm->distanciaVoando, gm->velocidade * static_cast<float>(quadros + resto - 1) * dt,
              0.03f * gm->distanciaVoando);

  // Back down to the street.
  ASSERT_TRUE(Ate([&] { return Animal().Position().y < 0.05f; }, 240));
}

INSTANTIATE_TEST_SUITE_P(Casos, DuracaoDoVoo,
                         ::testing::Values(CasoVoo{"OneSecond", 1}, CasoVoo{"ThreeSeconds", 3},
                                           CasoVoo{"FiveSeconds", 5}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Voo, FlyingStraightAlongTheTrailPicksUpTheCoinsOnItsLine) {
  Iniciar();
  gm->velocidade = 10;
  ASSERT_TRUE(PegarCapa(5));
  // The coins the animal's box (0.7 wide) meets: those within half its width plus half theirs.
  const auto* caixa = Animal().GetComponent<engine::BoxCollider>();
  std::vector<Moeda*> naLinha;
  for (const auto& ref : gm->poolMoedas)
    if (ref->GetNode().ActiveSelf()) {
      const float alcance =
          caixa->size.x / 2 + ref->GetNode().GetComponent<engine::BoxCollider>()->size.x / 2;
      if (std::fabs(ref->GetNode().Position().x - Animal().Position().x) < alcance)
        naLinha.push_back(ref.Get());
    }
  ASSERT_FALSE(naLinha.empty());
  const int antes = ps->ObterMoedasColetads();
  ASSERT_GT(QuadrosAteAterrissar(60 * 10), 0);
  EXPECT_EQ(ps->ObterMoedasColetads() - antes, static_cast<int>(naLinha.size()));
  for (const Moeda* m : naLinha) EXPECT_TRUE(m->coletada);
}

struct CasoSegundaCapa {
  const char* nome;
  float depoisDe;  // seconds after the first pickup
  bool noAlto;     // the first climb is done by then
};

class SegundaCapa : public Voo, public ::testing::WithParamInterface<CasoSegundaCapa> {};

TEST_P(SegundaCapa, RestartsTheFlightWithItsOwnSecondsAndStillEnds) {
  const CasoSegundaCapa c = GetParam();
  Iniciar();
  const float dt = cena.Dt();
  ASSERT_TRUE(PegarCapa(5));
  cena.Seconds(c.depoisDe);
  ASSERT_EQ(gm->completouSubidaAereo, c.noAlto);
  ASSERT_TRUE(PegarCapa(2));
  EXPECT_FLOAT_EQ(gm->ObterDuracaoInicialNoAr(), 2);
  // What is left of the climb after the frame of the pickup, then the new seconds.
  const float subida = (gm->yModoAereo - Animal().Position().y) / gm->velSubidaProAereo;
  const int quadros = QuadrosAteAterrissar(60 * 10);
  ASSERT_GT(quadros, 0) << "the flight never ended";
  EXPECT_NEAR(static_cast<float>(quadros) * dt, subida + 2 + dt, 1.5f * dt);
}

INSTANTIATE_TEST_SUITE_P(Casos, SegundaCapa,
                         ::testing::Values(CasoSegundaCapa{"AtFullHeight", 3, true},
                                           CasoSegundaCapa{"DuringTheClimb", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace voo_test
}  // namespace game
