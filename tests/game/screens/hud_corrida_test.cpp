// The HUD during a run of the real scene headless: the distance and the run's pickups as they
// happen, the flight and pepper timers, and the stamina bar explaining a jump refused for lack of
// stamina.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/player/coletavel_especie.h"
#include "game/player/moeda.h"
#include "game/progress/player_info.h"
#include "game/screens/hud.h"
#include "tests/game/run/corrida_com_itens.h"

namespace game {
namespace hud_corrida_test {

using testsupport::CorridaComItens;

class HUDNaCorrida : public CorridaComItens {
 protected:
  engine::World& W() { return cena.World(); }
  bool Ativo(const char* nome) {
    engine::Node* n = W().FindUniqueName(nome);
    return n && n->ActiveInHierarchy();
  }
  std::string Texto(const char* nome) {
    engine::Node* n = W().FindUniqueName(nome);
    return n && n->ActiveInHierarchy() ? n->GetComponent<engine::Label>()->Text() : "(hidden)";
  }
  HUD& Hud() { return *HUD::GetInstance(); }
  float Y(const char* nome) {
    return W().FindUniqueName(nome)->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  }
};

TEST_F(HUDNaCorrida, ShowsTheDistanceAndEachPickupAsItHappens) {
  Iniciar();
  const int saldo = PlayerInfo::GetInstance()->ObterMoedas();
  cena.Seconds(2);
  const int distancia = gm->GetDistanciaCorridaEmInt();
  EXPECT_GT(distancia, 10);
  EXPECT_EQ(Texto("lbDistancia"), std::to_string(distancia) + " m");
  EXPECT_EQ(Texto("lbMoedas"), "0") << "the run's coins, not the balance";
  EXPECT_EQ(Texto("lbColetaveis"), "0");

  Moeda* moeda = gm->ColocarMoeda(engine::Vec3(Animal().Position().x, 0, ZAnimal() + 4));
  ASSERT_NE(moeda, nullptr);
  ASSERT_TRUE(Ate([&] { return ps->ObterMoedasColetads() == 1; }, 60)) << "the coin was never picked up";
  cena.Frames(1);
  EXPECT_EQ(Texto("lbMoedas"), "1");
  EXPECT_GT(W().FindUniqueName("lbMoedas")->LocalScale().x, 1.05f) << "a new coin makes its number jump out";
  cena.Seconds(0.5f);
  EXPECT_FLOAT_EQ(W().FindUniqueName("lbMoedas")->LocalScale().x, 1) << "and settle";

  ColetavelEspecie* osso = Item<ColetavelEspecie>();
  ASSERT_NE(osso, nullptr);
  PorNaFrente(*osso, 3);
  ASSERT_TRUE(Ate([&] { return ps->GetQtdColetavel() == 1; }, 60)) << "the bone was never picked up";
  cena.Frames(1);
  EXPECT_EQ(Texto("lbColetaveis"), "1");
  EXPECT_TRUE(Ativo("icoOsso"));
  EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), saldo)
      << "the profile is credited only at the game over";
  cena.Seconds(1);
  EXPECT_EQ(Texto("lbDistancia"), std::to_string(gm->GetDistanciaCorridaEmInt()) + " m");
}

// Each timer shows on its frame while its effect runs, its fill the share of the time left, and
// hides when the effect ends; the revive's push-back of the kids has no bar. Alone, the pepper's
// frame takes the flight's place.
TEST_F(HUDNaCorrida, FlightAndPepperBarsFillDrainAndHide) {
  struct Caso {
    const char* nome;
    float voo;  // seconds of flight, 0: none
    float afastar;
    MotivoAfastar motivo;
    bool heroi, pimenta;
  };
  const Caso casos[] = {
      {"flight", 3, 0, MotivoAfastar::NENHUM, true, false},
      {"pepper", 0, 3, MotivoAfastar::PIMENTA, false, true},
      {"both at once", 4, 3, MotivoAfastar::PIMENTA, true, true},
      {"the revive's push-back", 0, 3, MotivoAfastar::REVIVER, false, false},
  };
  Iniciar();
  cena.Seconds(3.2f);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_FALSE(gm->EstaNoAr());
    ASSERT_FALSE(gm->AfastandoInimigos());
    if (c.voo > 0) gm->AtivarModoAereo(c.voo);
    if (c.afastar > 0) gm->AfastarInimigos(c.afastar, c.motivo);
    cena.Frames(1);
    EXPECT_EQ(Ativo("fundoHeroi"), c.heroi);
    EXPECT_EQ(Ativo("fundoPimenta"), c.pimenta);
    if (c.heroi) {
      EXPECT_FLOAT_EQ(Hud().barraHeroi->FillAmount(), 1) << "full while the cape climbs";
    }
    if (c.pimenta) {
      EXPECT_NEAR(Hud().barraPimenta->FillAmount(), 1, 0.02f);
      if (c.heroi)
        EXPECT_LT(Y("fundoPimenta"), Y("fundoHeroi") - 40) << "under the flight's frame";
      else
        EXPECT_FLOAT_EQ(Y("fundoPimenta"), Y("fundoHeroi")) << "in the flight's place";
    }

    cena.Seconds(2.5f);
    if (c.heroi) {
      ASSERT_TRUE(gm->EstaNoAr());
      EXPECT_NEAR(Hud().barraHeroi->FillAmount(),
                  gm->ObterTempoRestanteNoAr() / gm->ObterDuracaoInicialNoAr(), 1e-4f);
      EXPECT_LT(Hud().barraHeroi->FillAmount(), 1);
    }
    if (c.pimenta) {
      ASSERT_TRUE(gm->AfastandoInimigos());
      const float esperado = gm->ObterTempoAfastadoInimigo() / gm->ObterDuracaoInicialAfastarInimigo();
      EXPECT_NEAR(Hud().barraPimenta->FillAmount(), esperado, 1e-4f);
      EXPECT_NEAR(Hud().barraPimenta->FillAmount(), 0.5f / 3, 0.02f);
    }
    ASSERT_TRUE(Ate([&] { return !gm->EstaNoAr() && !gm->AfastandoInimigos(); }, 60 * 12));
    cena.Frames(1);
    EXPECT_FALSE(Ativo("fundoHeroi"));
    EXPECT_FALSE(Ativo("fundoPimenta"));
    // back on the street before the next case
    ASSERT_TRUE(Ate([&] { return Animal().Position().y < 0.3f; }, 60 * 6));
  }
}

// A jump asked for with too little stamina does nothing, and the stamina bar says why: it flashes
// and shakes for a moment, the cost mark standing out. A jump refused for any other reason (the
// animal is already in the air) shows nothing; while a jump cannot be paid the bar is amber.
struct CasoPulo {
  const char* nome;
  float estamina;
  bool noAr;  // asked again right after a first jump, still rising
  bool pula, alerta;
};

void PrintTo(const CasoPulo& c, std::ostream* os) { *os << c.nome; }

class PuloRecusado : public HUDNaCorrida, public ::testing::WithParamInterface<CasoPulo> {};

TEST_P(PuloRecusado, ShowsOnTheStaminaBarOnlyForLackOfStamina) {
  const CasoPulo& c = GetParam();
  Iniciar();
  cena.Seconds(3.2f);
  engine::RectTransform* painel = Hud().painelEstamina->GetComponent<engine::RectTransform>();
  const engine::Vec2 repouso = painel->anchoredPosition;
  EXPECT_FLOAT_EQ(Hud().marcaCustoPulo->GetComponent<engine::RectTransform>()->anchorMin.x,
                  static_cast<float>(ps->custoEstaminaPulo) / static_cast<float>(ps->maxEstamina))
      << "the mark stands at the cost's share of the bar";
  if (c.noAr) {
    Ok(cena.Run("click btPular"));
    ASSERT_GT(Animal().GetComponent<engine::Rigidbody>()->velocity.y, 0.5f);
  }
  ps->taxaRegenEstamina = 0;  // the stamina stays where the case puts it
  ps->estamina = c.estamina;
  cena.Frames(1);
  const float antes = ps->ObterEstamina();
  EXPECT_EQ(Hud().barraEstamina->color == Hud().corEstaminaBaixa, c.estamina <= ps->custoEstaminaPulo)
      << "amber while a jump cannot be paid";
  Ok(cena.Run("click btPular"));
  const bool pulou = ps->ObterEstamina() < antes - static_cast<float>(ps->custoEstaminaPulo) / 2;
  EXPECT_EQ(pulou, c.pula);
  EXPECT_EQ(Hud().TempoAlertaEstamina() > 0, c.alerta);
  EXPECT_EQ(Ativo("alertaEstamina"), c.alerta);
  if (c.alerta) {
    // Somewhere in its flash and shake: red in the bar, the panel off its place, the mark grown.
    bool vermelho = false, tremeu = false, aroVermelho = false;
    EXPECT_GT(Hud().marcaCustoPulo->LocalScale().y, 1.05f);
    for (int i = 0; i < 20; ++i) {
      const engine::Color cor = Hud().barraEstamina->color;
      vermelho = vermelho || (cor.r > 0.95f && cor.g < 0.45f);
      tremeu = tremeu || std::fabs(painel->anchoredPosition.x - repouso.x) > 2;
      aroVermelho = aroVermelho || Hud().aroBtPular->color.g < 0.6f;
      cena.Frames(1);
    }
    EXPECT_TRUE(vermelho);
    EXPECT_TRUE(tremeu);
    EXPECT_TRUE(aroVermelho) << "the jump button's ring flashes with the bar";
  }
  cena.Seconds(1);
  EXPECT_FLOAT_EQ(Hud().TempoAlertaEstamina(), 0) << "the flash is short";
  EXPECT_FALSE(Ativo("alertaEstamina"));
  EXPECT_GT(Hud().aroBtPular->color.g, 0.8f) << "and is white again";
  EXPECT_FLOAT_EQ(painel->anchoredPosition.x, repouso.x);
  EXPECT_FLOAT_EQ(Hud().marcaCustoPulo->LocalScale().y, 1);
  EXPECT_NEAR(Hud().barraEstamina->FillAmount(), ps->ObterEstamina() / static_cast<float>(ps->maxEstamina),
              1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Casos, PuloRecusado,
                         ::testing::Values(CasoPulo{"full", 100, false, true, false},
                                           CasoPulo{"just over the cost", 21, false, true, false},
                                           CasoPulo{"exactly the cost", 20, false, false, true},
                                           CasoPulo{"short of it", 15, false, false, true},
                                           CasoPulo{"empty", 0, false, false, true},
                                           CasoPulo{"enough, but in the air", 100, true, false, false}),
                         [](const ::testing::TestParamInfo<CasoPulo>& i) {
                           std::string n;
                           for (const char* p = i.param.nome; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

}  // namespace hud_corrida_test
}  // namespace game
