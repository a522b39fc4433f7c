// The window's focus in the real scene headless: the platform's focus and pause events raised as
// the windowed host raises them, and the run's pause rules that follow.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/run/game_manager.h"
#include "game/services/anuncios_helper.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"

namespace game {
namespace {

using testsupport::CenaHeadless;

engine::Platform& PlataformaFoco(CenaHeadless& cena) { return *cena.World().GetSystem<engine::Platform>(); }

void FocoSai(CenaHeadless& cena) { PlataformaFoco(cena).onApplicationFocus.Raise(false); }
void FocoVolta(CenaHeadless& cena) { PlataformaFoco(cena).onApplicationFocus.Raise(true); }

// Minimised: the focus goes, then the system puts the app in the background; back in reverse.
void MinimizarJanelaFoco(CenaHeadless& cena) {
  FocoSai(cena);
  PlataformaFoco(cena).onApplicationPause.Raise(true);
}
void RestaurarJanelaFoco(CenaHeadless& cena) {
  PlataformaFoco(cena).onApplicationPause.Raise(false);
  FocoVolta(cena);
}

// The intro flight under way, not yet running.
void ComecarIntroFoco(CenaHeadless& cena) {
  cena.Frames(2);
  GameManager::GetInstance()->Iniciar();
  cena.Frames(1);
  ASSERT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::INTRO);
}

TEST(PausaPorFoco, ALostFocusPausesOnlyARunningRunAndItsReturnNeverResumes) {
  struct Caso {
    const char* nome;
    std::function<void(CenaHeadless&)> preparar;  // up to the phase under test
    std::function<void(CenaHeadless&)> sair;      // the focus goes away
    FaseCorrida faseLogoApos;                     // at once
    std::function<void(CenaHeadless&)> depois;    // while away, then back
    FaseCorrida faseNoFim;
  };
  const auto correr = [](CenaHeadless& cena) { testsupport::CorrerComAnuncios(cena); };
  const auto voltar = [](CenaHeadless& cena) {
    FocoVolta(cena);
    cena.Seconds(2);
  };
  const Caso casos[] = {
      {"running: another window", correr, FocoSai, FaseCorrida::PAUSADO, voltar, FaseCorrida::PAUSADO},
      {"running: minimised", correr, MinimizarJanelaFoco, FaseCorrida::PAUSADO,
       [](CenaHeadless& cena) {
         cena.Seconds(1);
         RestaurarJanelaFoco(cena);
         cena.Seconds(2);
       },
       FaseCorrida::PAUSADO},
      {"intro: back before it ends", ComecarIntroFoco, FocoSai, FaseCorrida::INTRO,
       [](CenaHeadless& cena) {
         cena.Frames(5);
         EXPECT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::INTRO);
         EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1) << "the intro flies on";
         FocoVolta(cena);
         cena.Run("until GameManager.inicializado == true 10");
         cena.Seconds(1);
       },
       FaseCorrida::CORRENDO},
      {"intro: still away when it ends", ComecarIntroFoco, FocoSai, FaseCorrida::INTRO,
       [](CenaHeadless& cena) {
         cena.Run("until GameManager.inicializado == true 10");
         cena.Frames(1);
         EXPECT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::PAUSADO)
             << "paused on its first running frame";
         FocoVolta(cena);
         cena.Seconds(1);
       },
       FaseCorrida::PAUSADO},
      {"revive offer",
       [](CenaHeadless& cena) {
         testsupport::CorrerComAnuncios(cena);
         testsupport::PegarAnimal(cena);
         ASSERT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::OFERTA_REVIVER);
       },
       FocoSai, FaseCorrida::OFERTA_REVIVER,
       [](CenaHeadless& cena) {
         // Its countdown goes on, at normal time, to the game over.
         const float restante = GameManager::GetInstance()->tmpRestanteParaReviver;
         cena.Seconds(1);
         EXPECT_LT(GameManager::GetInstance()->tmpRestanteParaReviver, restante - 0.5f);
         cena.Seconds(GameManager::GetInstance()->tempoParaReviver);
         FocoVolta(cena);
       },
       FaseCorrida::FIM},
      {"game over",
       [](CenaHeadless& cena) {
         testsupport::CorrerComAnuncios(cena, true);  // no revive in the process's first 30 s
         testsupport::PegarAnimal(cena);
         ASSERT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::FIM);
       },
       MinimizarJanelaFoco, FaseCorrida::FIM,
       [](CenaHeadless& cena) {
         cena.Seconds(1);
         RestaurarJanelaFoco(cena);
       },
       FaseCorrida::FIM},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    caso.preparar(cena);
    if (::testing::Test::HasFatalFailure()) return;
    caso.sair(cena);
    GameManager* gm = GameManager::GetInstance();
    EXPECT_EQ(gm->Fase(), caso.faseLogoApos);
    const bool pausado = caso.faseLogoApos == FaseCorrida::PAUSADO;
    EXPECT_EQ(gm->JogoEmPausa(), pausado);
    EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), pausado ? GameManager::kEscalaTempoPausa : 1.0f);
    caso.depois(cena);
    EXPECT_EQ(gm->Fase(), caso.faseNoFim);
    EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(),
                    caso.faseNoFim == FaseCorrida::PAUSADO ? GameManager::kEscalaTempoPausa : 1.0f);
  }
}

// A pause from a lost focus is the pause button's own: its panel shows, its resume button undoes
// it, and a second loss while paused changes nothing.
TEST(PausaPorFoco, ThePlayerResumesAsFromThePauseButton) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  testsupport::CorrerComAnuncios(cena);
  GameManager* gm = GameManager::GetInstance();
  FocoSai(cena);
  FocoSai(cena);
  ASSERT_TRUE(gm->JogoEmPausa());
  EXPECT_TRUE(AnunciosHelper::GetInstance()->podeMostrarAdOcioso) << "as on the pause screen";
  FocoVolta(cena);
  cena.Frames(2);
  ASSERT_TRUE(gm->JogoEmPausa());
  ASSERT_EQ(cena.Run("click btContinuar").rfind("{\"ok\":true", 0), 0u) << "the pause panel shows";
  cena.Seconds(1);
  EXPECT_EQ(gm->Fase(), FaseCorrida::CORRENDO);
  const float distancia = gm->GetDistanciaCorrida();
  cena.Seconds(1);
  EXPECT_GT(gm->GetDistanciaCorrida(), distancia + 1) << "running again";
}

// The first frame back may span the whole absence (an hour in the background): the idle count
// takes none of it, and the watch over a show counts it as one ordinary frame, so a reward that
// comes just after the close is still granted.
TEST(PausaPorFoco, TheFirstFrameBackIsNoIdleTimeAndNoLeapForTheShows) {
  struct Caso {
    const char* nome;
    std::function<void(CenaHeadless&)> ausencia;
  };
  const Caso casos[] = {
      {"another window", [](CenaHeadless& cena) { FocoSai(cena); }},
      {"minimised", [](CenaHeadless& cena) { MinimizarJanelaFoco(cena); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    {
      CenaHeadless cena;
      ASSERT_TRUE(cena.Ok()) << cena.Error();
      testsupport::CorrerComAnuncios(cena);
      AnunciosHelper* ads = AnunciosHelper::GetInstance();
      caso.ausencia(cena);
      ASSERT_TRUE(GameManager::GetInstance()->JogoEmPausa());
      const float aoSair = ads->tempoOcioso;
      cena.Seconds(5);
      const float antes = ads->tempoOcioso;
      EXPECT_FLOAT_EQ(antes, aoSair) << "no idle time passes while the player is away";
      RestaurarJanelaFoco(cena);
      cena.World().Step(3600);
      EXPECT_FLOAT_EQ(ads->tempoOcioso, antes);
      EXPECT_EQ(ads->InterstitialAtivo(), TipoAnuncioInterstitial::INDEFINIDO);
      cena.Frames(1);
      EXPECT_GT(ads->tempoOcioso, antes) << "the frames after it count again";
    }
    {
      CenaHeadless cena;
      ASSERT_TRUE(cena.Ok()) << cena.Error();
      testsupport::CorrerComAnuncios(cena);
      AnunciosHelper* ads = AnunciosHelper::GetInstance();
      auto& sdk = testsupport::Sdk(cena);
      sdk.settings.showDuration = 5;
      sdk.settings.rewardAfterClose = true;
      ASSERT_TRUE(ads->TemRewarded(TipoAnuncioRewarded::DOBRAR_MOEDAS));
      ads->ShowRewarded(TipoAnuncioRewarded::DOBRAR_MOEDAS);
      cena.Seconds(1);
      caso.ausencia(cena);
      RestaurarJanelaFoco(cena);
      cena.World().Step(3600);  // the show closes in this frame; its reward comes on the next
      cena.Frames(2);
      EXPECT_TRUE(ads->TemRecompensa(TipoAnuncioRewarded::DOBRAR_MOEDAS));
    }
  }
}

}  // namespace
}  // namespace game
