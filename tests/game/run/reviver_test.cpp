// The revive, in the real scene headless on the simulated advertising SDK: the offer, its buttons,
// the advertisement's answer whatever the SDK does wrong, the delay and the speed recovery.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "game/services/anuncios_helper.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"

namespace game {
namespace {

using testsupport::CenaHeadless;
using testsupport::ContadorEventos;
using testsupport::CorrerComAnuncios;
using testsupport::PegarAnimal;
using testsupport::Sdk;
using testsupport::UnidadeReviver;

// Start of a successful command reply. Callers test it with rfind at position 0, so whatever
// follows in the reply does not matter.
constexpr const char* kOkReviver = "{\"ok\":true";

// How a catch ends: the offer leads to a revival, the offer leads to the game over, or no offer
// opens and the run ends directly.
enum class FimReviver { REVIVE, GAME_OVER, SEM_OFERTA };

// Steps until the revive offer is gone; the unscaled seconds it took.
double EsperarFimDaOfertaReviver(CenaHeadless& cena, float limite = 30) {
  // Measured in unscaled time, so the limit holds whatever the time scale is. Reaching the limit
  // also returns normally, so callers check the phase afterwards.
  const double t0 = cena.World().Time().UnscaledTime();
  // Fetched once before the loop, so the scene must not reload during the wait.
  GameManager* gm = GameManager::GetInstance();
  while (gm && gm->ReviverAberto() && cena.World().Time().UnscaledTime() - t0 < limite) cena.Frames(1);
  return cena.World().Time().UnscaledTime() - t0;
}

// The game goes on after the offer: a revived run runs again with one hitpoint after its delay;
// an ended one opens the game-over screen.
void VerificarQueOJogoSegueReviver(CenaHeadless& cena, FimReviver fim) {
  GameManager* gm = GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  // Must be called as soon as the offer has gone, because a revived run is expected to be still in
  // its delay here. The 3.2 s step then goes just past the three-second delay, and the 5.2 s step
  // of the other branch just past the five seconds before the game-over screen.
  if (fim == FimReviver::REVIVE) {
    EXPECT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
    EXPECT_FALSE(gm->DeuGameOver());
    cena.Seconds(3.2f);
    EXPECT_EQ(gm->Fase(), FaseCorrida::CORRENDO);
    EXPECT_EQ(PlayerStatus::GetInstance()->GetHitpoints(), 1);
  } else {
    EXPECT_TRUE(gm->DeuGameOver());
    cena.Seconds(5.2f);
    EXPECT_TRUE(gm->telaGameOver->ActiveSelf());
  }
}

// Each row goes through the same path in a fresh scene: start a run, apply antes, catch the
// animal, apply naOferta, press the watch button, wait for the offer to go and compare the SDK's
// counters with those from before the press. A new fault normally needs only a new row, with its
// settings placed before the catch or with the offer open, depending on when it should strike.
TEST(Reviver, FaultMatrixNoScreenWaitsLongAndARewardIsGrantedOnceOrNotAtAll) {
  struct Linha {
    const char* nome;
    std::function<void(CenaHeadless&)> antes;     // before the catch
    std::function<void(CenaHeadless&)> naOferta;  // with the offer open, before the press
    FimReviver fim;
    bool recarregar = false;   // the scene reloads while the advertisement is on screen
    bool pegarDeNovo = false;  // once revived: a save, then caught again
  };
  // Loading again throws away the advertisement already loaded, so the result of this load decides
  // whether an offer can open. The 1.1 s gives the load time to answer.
  auto carregarDeNovo = [](CenaHeadless& cena) {
    Sdk(cena).Load(UnidadeReviver(), engine::AdFormat::REWARDED);
    cena.Seconds(1.1f);
  };
  const Linha linhas[] = {
      {"loads failing three times, then the next request loads",
       [&](CenaHeadless& cena) {
         // Matches the three passes of the loop, each of which uses up one failure, so the request
         // after the loop is the first to succeed.
         Sdk(cena).settings.failNextLoads = 3;
         for (int i = 0; i < 3; ++i) {
           carregarDeNovo(cena);
           ASSERT_FALSE(AnunciosHelper::GetInstance()->TemRewarded(TipoAnuncioRewarded::REVIVER));
         }
         AnunciosHelper::GetInstance()->RequestRewarded(TipoAnuncioRewarded::REVIVER);
         cena.Seconds(1.1f);
       },
       nullptr, FimReviver::REVIVE},
      {"loads failing: caught with nothing loaded",
       [&](CenaHeadless& cena) {
         // The failed load leaves nothing to show at the catch, so no offer opens and the run ends
         // directly.
         Sdk(cena).settings.failNextLoads = 1;
         carregarDeNovo(cena);
       },
       nullptr, FimReviver::SEM_OFERTA},
      {"a load that never answers",
       [&](CenaHeadless& cena) {
         Sdk(cena).settings.loadNeverAnswers = true;
         carregarDeNovo(cena);
       },
       nullptr, FimReviver::SEM_OFERTA},
      {"show while nothing is loaded", nullptr,
       [](CenaHeadless& cena) {
         // The offer opened with an advertisement ready; the 30 s latency keeps its replacement
         // from arriving before the press.
         Sdk(cena).settings.loadLatency = 30;
         Sdk(cena).Load(UnidadeReviver(), engine::AdFormat::REWARDED);  // the loaded one is thrown away
       },
       FimReviver::GAME_OVER},
      {"show while another advertisement shows", nullptr,
       [](CenaHeadless& cena) {
         // Eight seconds keep the interstitial on screen when the rewarded one is requested, and
         // the frame below lets it start.
         Sdk(cena).settings.showDuration = 8;
         AnunciosHelper::GetInstance()->ShowInterstitial(TipoAnuncioInterstitial::OCIOSO);
         cena.Frames(1);
         ASSERT_TRUE(Sdk(cena).IsShowing());
       },
       FimReviver::GAME_OVER},
      {"show failing", [](CenaHeadless& cena) { Sdk(cena).settings.failNextShows = 1; }, nullptr,
       FimReviver::GAME_OVER},
      {"reward then close", nullptr, nullptr, FimReviver::REVIVE},
      {"close then a late reward", [](CenaHeadless& cena) { Sdk(cena).settings.rewardAfterClose = true; },
       nullptr, FimReviver::REVIVE},
      {"close without reward", [](CenaHeadless& cena) { Sdk(cena).settings.userSkipsRewarded = true; },
       nullptr, FimReviver::GAME_OVER},
      {"a close that never arrives, after the reward",
       [](CenaHeadless& cena) { Sdk(cena).settings.closeNeverArrives = true; }, nullptr, FimReviver::REVIVE},
      {"a close that never arrives, without reward",
       [](CenaHeadless& cena) {
         // With neither a close nor a reward from the SDK, the offer can end only by the game
         // giving up on its own, within the bound checked further down.
         Sdk(cena).settings.closeNeverArrives = true;
         Sdk(cena).settings.userSkipsRewarded = true;
       },
       nullptr, FimReviver::GAME_OVER},
      {"callbacks fired twice", [](CenaHeadless& cena) { Sdk(cena).settings.callbackRepeats = 2; }, nullptr,
       FimReviver::REVIVE},
      {"callbacks fired six times", [](CenaHeadless& cena) { Sdk(cena).settings.callbackRepeats = 6; },
       nullptr, FimReviver::REVIVE},
      {"callbacks fired four times, late reward",
       [](CenaHeadless& cena) {
         // Repeats and a late reward together: the close must still be announced once, and no
         // reward may be left over after the first is collected.
         Sdk(cena).settings.callbackRepeats = 4;
         Sdk(cena).settings.rewardAfterClose = true;
       },
       nullptr, FimReviver::REVIVE},
      {"callbacks fired three times, show failing",
       [](CenaHeadless& cena) {
         Sdk(cena).settings.callbackRepeats = 3;
         Sdk(cena).settings.failNextShows = 1;
       },
       nullptr, FimReviver::GAME_OVER},
      {"the callbacks after a scene reload", nullptr, nullptr, FimReviver::REVIVE, true},
      {"a reward earned while saving fails",
       [](CenaHeadless& cena) {
         // The prefs file cannot be written: a folder stands where it goes.
         std::filesystem::create_directories(std::filesystem::path(cena.DataDir()) / "prefs.json" / "x");
       },
       nullptr, FimReviver::REVIVE, false, true},
  };
  for (const Linha& linha : linhas) {
    SCOPED_TRACE(linha.nome);
    // Built anew for each row, so SDK settings and pending failures do not carry over.
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    ASSERT_NE(ads, nullptr);
    if (linha.antes) linha.antes(cena);
    // An ASSERT inside a row's lambda leaves only that lambda, so its failure has to be checked
    // here to stop the test.
    ASSERT_FALSE(HasFatalFailure());
    PegarAnimal(cena);
    GameManager* gm = GameManager::GetInstance();
    // Without an offer there is no button to press, so the row goes straight to the game-over
    // check and skips the counters.
    if (linha.fim == FimReviver::SEM_OFERTA) {
      EXPECT_FALSE(gm->ReviverAberto());
      VerificarQueOJogoSegueReviver(cena, FimReviver::GAME_OVER);
      continue;
    }
    ASSERT_TRUE(gm->ReviverAberto());
    if (linha.naOferta) linha.naOferta(cena);
    ASSERT_FALSE(HasFatalFailure());

    ContadorEventos fechamentos;
    // The event keeps a pointer to this local counter, so it is removed before the iteration ends,
    // both after a reload and at the bottom of the loop.
    ads->AoFecharRewarded.Add<&ContadorEventos::Ouvir>(&fechamentos);
    // Taken before the press, so only what this offer causes is counted. The figures are for the
    // revive unit alone, which leaves out the interstitial of one row.
    const engine::LocalAds::UnitStats antes = Sdk(cena).Stats(UnidadeReviver());
    const double t0 = cena.World().Time().UnscaledTime();
    if (Sdk(cena).IsShowing())
      gm->MostrarRewarded();  // the advertisement on screen holds the pointer: the press as it would land
    else
      ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOkReviver, 0), 0u);

    if (linha.recarregar) {
      // The scene the offer was in is gone before the advertisement answers; the new one goes on.
      cena.World().LoadScene(GameManager::kCenaJogo);
      // Covers the whole advertisement plus 4 s for its answer, which arrives when the scene that
      // asked for it no longer exists.
      cena.Seconds(Sdk(cena).settings.showDuration + 4);
      GameManager* novo = GameManager::GetInstance();
      ASSERT_NE(novo, nullptr);
      // The new scene must stay at its menu: an answer meant for the old run may not start or
      // revive anything. The close is still announced once, because the helper, through the same
      // ads pointer, outlives the scene. The row's fim is not consulted on this path.
      EXPECT_EQ(novo->Fase(), FaseCorrida::MENU);
      EXPECT_EQ(fechamentos.vezes, 1);
      EXPECT_FALSE(AnunciosHelper::AssistindoAd());
      ads->AoFecharRewarded.Remove<&ContadorEventos::Ouvir>(&fechamentos);
      continue;
    }

    EsperarFimDaOfertaReviver(cena);
    const double espera = cena.World().Time().UnscaledTime() - t0;
    const engine::LocalAds::UnitStats depois = Sdk(cena).Stats(UnidadeReviver());
    const bool foiMostrado = depois.shows > antes.shows;
    // Time on screen is taken off only if the advertisement was shown. With a showDuration of 5, a
    // shown one may keep the offer up for 10 s, while one that never showed has 5 s.
    EXPECT_LE(espera - (foiMostrado ? Sdk(cena).settings.showDuration : 0), 5.0) << espera;
    // Holds for each kind of answer: six repeated callbacks, a failed show and a close that never
    // arrives all come out as one announcement.
    EXPECT_EQ(fechamentos.vezes, 1);
    // Granted exactly when the player earned it, and collected.
    EXPECT_EQ(depois.rewards > antes.rewards, linha.fim == FimReviver::REVIVE);
    // The controller has already collected the reward, so none is left to be granted to a later
    // offer.
    EXPECT_FALSE(ads->TemRecompensa(TipoAnuncioRewarded::REVIVER));
    EXPECT_EQ(AnunciosHelper::AssistindoAd(), Sdk(cena).IsShowing());  // the other one may still show
    VerificarQueOJogoSegueReviver(cena, linha.fim);
    // Late or repeated answers after all this grant nothing more.
    cena.Seconds(2);
    EXPECT_FALSE(ads->TemRecompensa(TipoAnuncioRewarded::REVIVER));
    // At most one, not exactly one, because the rows that end in a game over have no hitpoint
    // left.
    EXPECT_LE(PlayerStatus::GetInstance()->GetHitpoints(), 1);
    if (linha.pegarDeNovo) {
      // The save fails and is reported; the run goes on, and inside 30 s of the reward a second
      // catch ends it without an offer.
      cena.Run("get log");
      // The log read just before discards older lines, so the message searched for below can come
      // only from this save. It fails because the row put a folder where prefs.json goes.
      cena.Run("save");
      EXPECT_NE(cena.Run("get log").find("prefs: not saved"), std::string::npos);
      cena.Seconds(1);
      EXPECT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::CORRENDO);
      // The 3.2 s of the revival check, 2 s of waiting and 1 s here put this catch a little over 6
      // s after the revival, well inside the 30 s.
      PegarAnimal(cena);
      VerificarQueOJogoSegueReviver(cena, FimReviver::GAME_OVER);
    }
    ads->AoFecharRewarded.Remove<&ContadorEventos::Ouvir>(&fechamentos);
  }
}

TEST(Reviver, FlowsEndInARevivedRunOrAGameOver) {
  struct Caso {
    const char* nome;
    std::function<void(CenaHeadless&)> falha;
    bool assistir;  // else the decline button
    bool revive;
    // Must appear in the log once the offer is over. It also selects the action: the row with
    // "Pular Rewarded" is the one that presses the decline button.
    const char* linhaDoLog;
  };
  const Caso casos[] = {
      {"rewarded", nullptr, true, true, "ativou tela reviver"},
      {"closed early", [](CenaHeadless& c) { Sdk(c).settings.userSkipsRewarded = true; }, true, false,
       "ativou tela reviver"},
      {"failed to show", [](CenaHeadless& c) { Sdk(c).settings.failNextShows = 1; }, true, false,
       "ativou tela reviver"},
      {"never opened: the countdown runs out", nullptr, false, false, "acabou tempo de reviver"},
      {"declined", nullptr, false, false, "Pular Rewarded"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    GameManager* gm = GameManager::GetInstance();
    // Set before the catch, so the fault is in place by the time the button is pressed.
    if (caso.falha) caso.falha(cena);
    cena.Run("get log");
    PegarAnimal(cena);
    ASSERT_EQ(gm->Fase(), FaseCorrida::OFERTA_REVIVER);
    EXPECT_EQ(cena.Run("get label lbContagemReviver"), "{\"ok\":true,\"value\":\"3\"}");
    // With assistir false there are two ways to go, decline or let the time run out, and only the
    // log text tells them apart.
    const bool declinar = std::string(caso.linhaDoLog) == "Pular Rewarded";
    if (caso.assistir) {
      ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOkReviver, 0), 0u);
    } else if (declinar) {
      ASSERT_EQ(cena.Run("click btPularReviver").rfind(kOkReviver, 0), 0u);
    } else {
      // If the full time is 3 s, 1.1 s gone leaves 1.9 s, shown as 2, with the bar at about 0.63
      // and so below 0.7.
      cena.Seconds(1.1f);
      EXPECT_EQ(cena.Run("get label lbContagemReviver"), "{\"ok\":true,\"value\":\"2\"}");
      EXPECT_LT(gm->barraTempoReviver->FillAmount(), 0.7f);
    }
    EsperarFimDaOfertaReviver(cena);
    EXPECT_NE(cena.Run("get log").find(caso.linhaDoLog), std::string::npos);
    if (!caso.revive) {
      VerificarQueOJogoSegueReviver(cena, FimReviver::GAME_OVER);
      continue;
    }
    // The delay: three seconds shown by the HUD's countdown, the controls back after it.
    EXPECT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
    EXPECT_EQ(gm->ObterContagemRegressiva(), 3);
    EXPECT_EQ(cena.Run("get label Jogo/Canvas/hud/hudInGame/lbContagem"), "{\"ok\":true,\"value\":\"3\"}");
    // Half of the three seconds is left, and the countdown shows 1.5 as 2, rounding up. The 1.6 s
    // below bring the total to 3.1 s, just past the delay.
    cena.Seconds(1.5f);
    EXPECT_EQ(gm->ObterContagemRegressiva(), 2);
    EXPECT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
    cena.Seconds(1.6f);
    EXPECT_EQ(gm->Fase(), FaseCorrida::CORRENDO);
    EXPECT_EQ(PlayerStatus::GetInstance()->GetHitpoints(), 1);
    EXPECT_TRUE(cena.World().FindUniqueName("controles")->ActiveSelf());
  }
}

TEST(Reviver, OnePressPerOfferAndTheCountdownStandsStillUnderTheAdvertisement) {
  struct Caso {
    const char* nome;
    // Pressed while the advertisement is on screen, when it must have no effect.
    const char* segundoClique;
  };
  const Caso casos[] = {
      {"watch pressed twice", "click btAssistirReviver"},
      {"decline pressed under the advertisement", "click btPularReviver"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    // Longer on screen than the offer's countdown.
    Sdk(cena).settings.showDuration = 6;
    GameManager* gm = GameManager::GetInstance();
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    PegarAnimal(cena);
    ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOkReviver, 0), 0u);
    cena.Run(caso.segundoClique);
    // The reply to the second click is ignored; what counts is that the controller has not
    // subscribed twice, since a second listener would handle the same close again.
    EXPECT_EQ(ads->AoFecharRewarded.Count(), 1u);
    // Shorter than the 6 s show but longer than the countdown, so a countdown still running
    // underneath would have ended the run by now.
    cena.Seconds(5);
    EXPECT_EQ(gm->Fase(), FaseCorrida::OFERTA_REVIVER);
    EXPECT_FALSE(gm->DeuGameOver());
    // The remaining time is back at its full value, not merely stopped where the press found it.
    EXPECT_FLOAT_EQ(gm->tmpRestanteParaReviver, gm->tempoParaReviver);
    EsperarFimDaOfertaReviver(cena);
    EXPECT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
    // The controller drops its subscription once answered, so the next offer starts with none.
    EXPECT_EQ(ads->AoFecharRewarded.Count(), 0u);
  }
}

TEST(Reviver, AnAnswerAfterTheGameOverIsConsumedAndIgnored) {
  struct Caso {
    const char* nome;
    bool recompensa;
  };
  const Caso casos[] = {{"the reward comes after the run ended", true}, {"a close without reward", false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    // The simulated player skips the reward exactly in the case that expects none.
    Sdk(cena).settings.userSkipsRewarded = !caso.recompensa;
    GameManager* gm = GameManager::GetInstance();
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    PegarAnimal(cena);
    ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOkReviver, 0), 0u);
    // Something ends the run under the advertisement; ending it again changes nothing.
    gm->GameOver();
    gm->GameOver();
    ASSERT_TRUE(gm->DeuGameOver());
    // Waits out the show and the whole window for a late reward, plus 0.2 s of margin, so no
    // answer is still on its way when the checks run.
    cena.Seconds(Sdk(cena).settings.showDuration + AnunciosHelper::kSegundosRecompensaTardia + 0.2f);
    // A reward that comes too late is still taken from the helper; left there, it could count for
    // a later offer.
    EXPECT_FALSE(ads->TemRecompensa(TipoAnuncioRewarded::REVIVER));
    // The subscription must be gone even though the run had ended before the answer came.
    EXPECT_EQ(ads->AoFecharRewarded.Count(), 0u);
    EXPECT_EQ(gm->Fase(), FaseCorrida::FIM);
    // Together with the hitpoints below, this shows that no revival was scheduled or applied to
    // the ended run.
    EXPECT_FALSE(gm->reviverPendente);
    EXPECT_LE(PlayerStatus::GetInstance()->GetHitpoints(), 0);
    cena.Seconds(2);
    EXPECT_TRUE(gm->telaGameOver->ActiveSelf());
  }
}

TEST(Reviver, SpeedComesBackInFiveStepsAndARevivalAtTheStartingSpeedLeavesTheRampGoing) {
  struct Caso {
    const char* nome;
    float velocidadeAoSerPego;  // 10 is the starting speed: nothing to recover
  };
  const Caso casos[] = {{"caught at 20", 20}, {"caught before the first speed step", 10}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    GameManager* gm = GameManager::GetInstance();
    // Set directly, just before the catch, as the speed the run should work its way back to.
    gm->velocidade = caso.velocidadeAoSerPego;
    PegarAnimal(cena);
    ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOkReviver, 0), 0u);
    EsperarFimDaOfertaReviver(cena);
    ASSERT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
    // A revived run begins again at the starting speed and regains the rest only once it is
    // running.
    EXPECT_FLOAT_EQ(gm->velocidade, gm->velocidadeInicial);
    cena.Seconds(3.2f);
    ASSERT_EQ(gm->Fase(), FaseCorrida::CORRENDO);
    // Five recovery steps of (20 - 10) / 5 about two seconds apart, or the normal ramp's 0.1.
    cena.Seconds(2.5f * 5);
    // From 20 the steps are 2 each: 12, 14, 16, 18 and 20, about 10 s in all, inside the 12.5 s
    // just waited. The tolerance of 0.2 leaves room for the normal ramp after the last step.
    if (caso.velocidadeAoSerPego > gm->velocidadeInicial) {
      EXPECT_NEAR(gm->velocidade, caso.velocidadeAoSerPego, 0.2f);
      EXPECT_FALSE(gm->recuperarVelocidade);
    } else {
      EXPECT_FALSE(gm->recuperarVelocidade);
      // With nothing to recover, the normal ramp has to be at work already: a gain above 0.3 takes
      // more than three of its 0.1 steps.
      EXPECT_GT(gm->velocidade, gm->velocidadeInicial + 0.3f);
    }
  }
}

}  // namespace
}  // namespace game
