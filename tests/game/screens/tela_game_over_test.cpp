// The game-over screen in the real scene headless on the simulated advertising SDK: the run banked
// and saved once, the star panel of a new record, the double-coins offer and its grant, the
// interstitial on leaving, the reload, and the brag's address.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/common/idiomas.h"
#include "game/localization/textos.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "game/screens/tela_game_over.h"
#include "game/services/anuncios_helper.h"
#include "game/services/social_helper.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"

namespace game {
namespace tela_game_over_test {

using testsupport::CenaHeadless;
using testsupport::ComPolitica;
using testsupport::CorrerComAnuncios;
using testsupport::Sdk;

// These tests end a run with chosen totals and check what the game-over screen does with them.
// Each case builds its own headless scene, starts a run through CorrerComAnuncios and hands a
// Corrida to TerminarCorrida, which returns once the screen has banked the run. From there a test
// presses the screen's buttons and lets simulated time pass. Results are read from the labels, the
// profile and the stored save, the advertisement counts, the scene-load count or the log. An
// advertising policy has to be in place before the scene is built, and values kept in statics
// outlive a scene.
struct Corrida {
  int distancia = 0;  // metres run
  int moedasColetadas = 0;
  int coletavel = 0;
  int voando = 0;
};

// Gives null when the node or its component is missing, so callers can assert on it. The lookup is
// made afresh on each call and nothing is cached.
TelaGameOver* Tela(CenaHeadless& cena) {
  engine::Node* n = cena.World().FindUniqueName("telaGameOver");
  return n ? n->GetComponent<TelaGameOver>() : nullptr;
}

// The run ends with the given outcome, as the revive offer ends it when skipped; the screen opens
// five seconds later and is looked at on its first frame.
void TerminarCorrida(CenaHeadless& cena, const Corrida& c) {
  // The run's totals are written after the run has ended but before the screen opens, because the
  // screen banks what it finds there on its first frame.
  GameManager* gm = GameManager::GetInstance();
  PlayerStatus::GetInstance()->hitpoints = 0;
  gm->GameOver();
  cena.Frames(1);
  ASSERT_TRUE(gm->DeuGameOver());
  gm->distanciaCorrida = static_cast<float>(c.distancia);
  gm->distanciaVoando = static_cast<float>(c.voando);
  PlayerStatus::GetInstance()->moedasColetadas = c.moedasColetadas;
  PlayerStatus::GetInstance()->coletavel = c.coletavel;
  engine::Node* tela = gm->telaGameOver.Get();
  ASSERT_NE(tela, nullptr);
  // Waits at most 360 frames, six seconds at 60 frames a second, so a screen that never opens
  // fails the assertion below instead of hanging the test.
  for (int i = 0; i < 60 * 6 && !tela->ActiveSelf(); ++i) cena.Frames(1);
  ASSERT_TRUE(tela->ActiveSelf());
  // One more frame with the screen active lets it bank the run, which the last assertion here
  // requires before any test looks at it.
  cena.Frames(1);
  ASSERT_NE(Tela(cena), nullptr);
  ASSERT_TRUE(Tela(cena)->Banked());
}

// A missing label gives a text that no expectation uses, so the comparison fails with a readable
// message instead of dereferencing null.
std::string Texto(engine::Label* lb) { return lb ? lb->Text() : std::string("<no label>"); }

// The command answers with JSON whose "value" is a string holding the profile, itself JSON, hence
// the two parses. A missing "value" throws and fails the test.
nlohmann::json Perfil(CenaHeadless& cena) {
  const nlohmann::json resposta = nlohmann::json::parse(cena.Run("get profile"));
  return nlohmann::json::parse(resposta.at("value").get<std::string>());
}

// An empty reference counts as not shown, so a gap in the list of star animations is never taken
// for a lit star.
bool Ativo(const engine::Ref<engine::ClipPlayer>& e) { return e && e->GetNode().ActiveInHierarchy(); }

// Each row plays one run against a prepared record. With a record of 1200 m and 2 stars, a run of
// 2100 m must show 2 stars at once, add 2 more one by one and leave 4 in the profile.
TEST(TelaGameOver, ANewRecordShowsTheStarsHeldAtOnceThenEachNewOneThreeQuartersOfASecondApart) {
  struct Caso {
    const char* nome;
    int recordeAntes;  // 0: the level never played
    int estrelasAntes;
    int distancia;
    // True when the run beats the record. In the row where it is false the two star counts below
    // are zero and unused, and estrelasAntes is what gets compared.
    bool painel;
    int antes;   // stars shown at once
    int ganhas;  // stars added one by one
  };
  const Caso casos[] = {
      {"from 2 to 4 stars", 1200, 2, 2100, true, 2, 2},
      {"a first run with 1 star", 0, 0, 600, true, 0, 1},
      {"from 0 to 5 stars", 300, 0, 2600, true, 0, 5},
      {"a record with no new star", 1200, 2, 1300, true, 2, 0},
      {"no record, though past four star distances", 3000, 5, 2100, false, 0, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    const int nivel = GameManager::idCenarioSelecionado;
    // A level never played gets no record at all, rather than a record of zero metres.
    if (caso.recordeAntes > 0)
      PlayerInfo::GetInstance()->AtualizarInfoCenario(nivel, caso.recordeAntes, caso.estrelasAntes);
    // Confirms the starting count before the run, since the later checks measure the change from
    // it.
    ASSERT_EQ(PlayerInfo::GetInstance()->ObterEstrelasDoNivel(nivel), caso.estrelasAntes);
    // Only the distance is given. The other members of Corrida keep their default of 0.
    TerminarCorrida(cena, {caso.distancia});
    TelaGameOver* tela = Tela(cena);
    // The panel's stars come from before the record was written; the profile has the new count.
    EXPECT_EQ(tela->EstrelasAntes(), caso.painel ? caso.antes : caso.estrelasAntes);
    // In the record rows the profile already holds the final count on the first frame, before any
    // new star has been animated: 2 + 2 = 4 in the first row.
    EXPECT_EQ(PlayerInfo::GetInstance()->ObterEstrelasDoNivel(nivel),
              caso.painel ? caso.antes + caso.ganhas : caso.estrelasAntes);
    engine::Node* estrelas = tela->cgTelaEstrelas->GetNode().Find("cartao/estrelas");
    ASSERT_NE(estrelas, nullptr);
    // Without a record the final panel is there from the first frame. The further eight seconds
    // show that the star panel does not turn up late, and the timing checks below do not apply.
    if (!caso.painel) {
      EXPECT_FALSE(tela->cgTelaEstrelas->GetNode().ActiveSelf());
      EXPECT_TRUE(tela->cgTelaFinal->GetNode().ActiveInHierarchy());
      EXPECT_FALSE(tela->lbNovoRecorde->ActiveSelf());
      cena.Seconds(8);
      EXPECT_FALSE(tela->cgTelaEstrelas->GetNode().ActiveSelf());
      continue;
    }
    EXPECT_TRUE(tela->lbNovoRecorde->ActiveSelf());
    EXPECT_EQ(Texto(tela->lbNovoRecordeEstrelas.Get()),
              "New record\n" + std::to_string(caso.distancia) + " m");
    EXPECT_TRUE(tela->cgTelaEstrelas->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(tela->cgTelaFinal->GetNode().ActiveInHierarchy());
    // With no star to add the whole row is hidden, even though the level already has stars, and
    // the record text takes its own position in the card, checked just below.
    EXPECT_EQ(estrelas->ActiveSelf(), caso.ganhas > 0);
    if (caso.ganhas == 0) {
      const auto* rt = tela->lbNovoRecordeEstrelas->GetNode().GetComponent<engine::RectTransform>();
      EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
      EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -50);
    }

    // Frame by frame: when the panel is fully in, and when each star comes on.
    const double inicio = cena.World().Time().Time();
    // In all three measurements -1 means "not seen yet", so each one keeps only the first moment
    // its condition held.
    double painelInteiro = -1;
    std::vector<double> acesa(tela->animEstrelas.size(), -1);
    double finalUsavel = -1;
    // Twelve seconds is enough for the longest row: five stars take 3.75 s, the hold 5 s, and the
    // two fades about a second together. The loop ends early once the final panel can be used.
    for (int i = 0; i < 60 * 12 && finalUsavel < 0; ++i) {
      // The time is read before the frame advances, so the first sample is exactly 0. The stars
      // already held are expected at that value.
      const double t = cena.World().Time().Time() - inicio;
      if (painelInteiro < 0 && tela->cgTelaEstrelas->alpha >= 1) painelInteiro = t;
      for (size_t j = 0; j < acesa.size(); ++j)
        if (acesa[j] < 0 && Ativo(tela->animEstrelas[j]) && estrelas->ActiveSelf()) acesa[j] = t;
      // Being active is not enough: during the cross-fade the panel is still partly transparent,
      // so it counts as usable only when it also takes input and is fully opaque.
      if (tela->cgTelaFinal->GetNode().ActiveInHierarchy() && tela->cgTelaFinal->interactable &&
          tela->cgTelaFinal->alpha >= 1)
        finalUsavel = t;
      cena.Frames(1);
    }
    // Strictly above 0, so the panel must fade in and not be opaque on its first frame.
    ASSERT_GT(painelInteiro, 0);
    EXPECT_LT(painelInteiro, 0.4);
    // Both the panel's and the stars' moments are seen only at frame boundaries, so their
    // difference may be off by about a frame. One and a half frames allows for that.
    const double quadro = 1.5 * cena.Dt();
    for (int j = 0; j < static_cast<int>(acesa.size()); ++j) {
      SCOPED_TRACE("star " + std::to_string(j + 1));
      if (caso.ganhas == 0) {
        EXPECT_LT(acesa[static_cast<size_t>(j)], 0);  // the row is hidden
      } else if (j < caso.antes) {
        EXPECT_EQ(acesa[static_cast<size_t>(j)], 0);  // shown from the first frame
      } else if (j < caso.antes + caso.ganhas) {
        // The wait counts from the moment the panel is fully in. With 2 stars held, the third (j =
        // 2) is due 0.75 s later and the fourth (j = 3) 1.5 s later.
        EXPECT_NEAR(acesa[static_cast<size_t>(j)], painelInteiro + 0.75 * (j - caso.antes + 1), quadro);
      } else {
        EXPECT_LT(acesa[static_cast<size_t>(j)], 0);
      }
    }
    // Five seconds after the last star, the cross-fade to the final panel (about 2 × 1/3 s).
    const double fim = painelInteiro + 0.75 * caso.ganhas + 5;
    // The window of 0.5 to 0.8 s brackets the two fades of a third of a second each. For two new
    // stars the final panel is therefore due between 7.0 and 7.3 s after the star panel is fully
    // in.
    EXPECT_GT(finalUsavel, fim + 0.5);
    EXPECT_LT(finalUsavel, fim + 0.8);
    EXPECT_FALSE(tela->cgTelaEstrelas->GetNode().ActiveSelf());
  }
}

// Ends one run, then provokes a second banking by repeating the game over and by hiding and
// showing the screen. Every total in the profile must still be that of a single run.
TEST(TelaGameOver, TheRunIsBankedOnceAndSaved) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  CorrerComAnuncios(cena);
  PlayerInfo* pi = PlayerInfo::GetInstance();
  const int nivel = GameManager::idCenarioSelecionado;
  // A starting balance and an older record make the sums distinguishable: the run has to add to
  // the 100 coins and replace the 400 m.
  pi->AddMoedas(100, false);
  pi->AtualizarInfoCenario(nivel, 400, 0);
  const int codigo = static_cast<int>(PlayerStatus::GetInstance()->GetAnimalSelecionado()->codigo);
  const int tipo = static_cast<int>(PlayerStatus::GetInstance()->GetTipoAnimalSelecionado());
  // The score is expected on the leaderboard only for a signed-in player, so this is checked
  // before the run ends.
  ASSERT_TRUE(SocialHelper::Logado());
  engine::Log::TakeLines();
  TerminarCorrida(cena, {1234, 17, 6, 321});
  // The signed-in player's distance goes to the level's leaderboard.
  EXPECT_TRUE(engine::Log::Contains("submit score 1234 to"));
  GameManager* gm = GameManager::GetInstance();
  // Integer division drops the incomplete part: at 50 m a coin, 1234 m earns 24 coins and the last
  // 34 m earn nothing.
  const int moedasGanhas = 1234 / gm->distanciaPorMoedas;

  // The run's end comes again and the screen is shown again: nothing more is banked.
  gm->GameOver();
  Tela(cena)->GetNode().SetActive(false);
  cena.Frames(1);
  Tela(cena)->GetNode().SetActive(true);
  // Longer than the five seconds the screen takes to open after a run, so an opening caused by the
  // repeated game over would have happened by now.
  cena.Seconds(6);

  const nlohmann::json p = Perfil(cena);
  // At 50 m a coin this is 100 + 24 + 17 = 141. A second banking would give 182.
  EXPECT_EQ(p.at("moedas"), 100 + moedasGanhas + 17);
  EXPECT_EQ(p.at("moedasColetadas"), 17);
  EXPECT_EQ(p.at("distanciaVoando"), 321);
  // The loop checks only the matching entry, so the flag makes the test fail when the level is
  // absent from the list. The animal and the collectible below use the same pattern.
  bool nivelVisto = false;
  for (const auto& c : p.at("cenariosCollection").at("cenarios"))
    if (c.at("id") == nivel) {
      nivelVisto = true;
      EXPECT_EQ(c.at("distMax"), 1234);
      EXPECT_EQ(c.at("estrelas"), 2);
    }
  EXPECT_TRUE(nivelVisto);
  bool animalVisto = false;
  for (const auto& a : p.at("animaisCollection").at("animais"))
    if (a.at("id") == codigo) {
      animalVisto = true;
      EXPECT_EQ(a.at("distanciaCorridaTotal"), 1234);
    }
  EXPECT_TRUE(animalVisto);
  bool coletavelVisto = false;
  for (const auto& c : p.at("coletaveisCollection").at("coletaveis"))
    if (c.at("tipo") == tipo) {
      coletavelVisto = true;
      EXPECT_EQ(c.at("qtd"), 6);
      EXPECT_EQ(c.at("coletadoTotal"), 6);
    }
  EXPECT_TRUE(coletavelVisto);

  // What was saved is what the profile holds now: the stored record reads back the same.
  const nlohmann::json salvo = nlohmann::json::parse(
      nlohmann::json::parse(cena.Run("get prefs saveNew")).at("value").get<std::string>());
  EXPECT_EQ(salvo.at("moedas"), p.at("moedas"));
  EXPECT_EQ(salvo.at("distanciaVoando"), 321);

  TelaGameOver* tela = Tela(cena);
  EXPECT_EQ(Texto(tela->lbMoedasGanhas.Get()), "Coins collected: 17");
  EXPECT_EQ(Texto(tela->lbBonusMoedas.Get()), "Coins received: " + std::to_string(moedasGanhas));
  EXPECT_EQ(Texto(tela->lbDistanciaCorrida.Get()), "Distance: 1234 m");
  EXPECT_EQ(Texto(tela->lbDistanciaRecorde.Get()), "Best distance: 1234 m");
  // This label shows the total of the run, 24 + 17 = 41, and leaves out the 100 coins held before
  // it.
  EXPECT_EQ(Texto(tela->lbMoedasTotais.Get()), "Total coins: " + std::to_string(moedasGanhas + 17));
}

// The minimum applies to coins earned by distance alone. Under the SDK policy 450 m gives 9 coins
// and no offer, while 500 m gives 10 and the offer. Under the substitute policy one coin is
// enough, and with the policy off there is no offer.
TEST(TelaGameOver, TheDoubleCoinsOfferNeedsEnoughCoinsEarnedByDistance) {
  struct Caso {
    const char* nome;
    PoliticaAnuncios politica;
    int distancia;  // 50 m a coin
    int coletadas;  // picked up: never counted towards the minimum
    bool oferta;
  };
  const Caso casos[] = {
      {"9 earned", PoliticaAnuncios::SDK, 450, 40, false},
      {"10 earned", PoliticaAnuncios::SDK, 500, 0, true},
      {"1 earned, substitute policy", PoliticaAnuncios::PROXY, 50, 0, true},
      {"0 earned, substitute policy", PoliticaAnuncios::PROXY, 40, 40, false},
      {"10 earned, no policy", PoliticaAnuncios::OFF, 500, 0, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Declared before the scene so that the policy is in force while the scene is built and is
    // released only after the scene is destroyed.
    ComPolitica politica(caso.politica);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    // The distances in the table were chosen for this rate. If it changes, the rows no longer mean
    // what their names say.
    ASSERT_EQ(GameManager::GetInstance()->distanciaPorMoedas, 50);
    TerminarCorrida(cena, {caso.distancia, caso.coletadas});
    EXPECT_EQ(Tela(cena)->panelVerVideoAd->ActiveSelf(), caso.oferta);
  }
}

// Takes the offer once with the advertisement watched, once with two presses in a frame, and once
// with it closed early. Only a watched advertisement pays, and it pays once.
TEST(TelaGameOver, DoublingGrantsTheRunsCoinsOnceForAWatchedAdvertisement) {
  struct Caso {
    const char* nome;
    bool assiste;  // watched to the end, else closed early
    int toques;    // presses of the offer in one frame
  };
  const Caso casos[] = {
      {"watched", true, 1},
      {"watched, pressed twice in a frame", true, 2},
      {"closed early", false, 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    Sdk(cena).settings.userSkipsRewarded = !caso.assiste;
    TerminarCorrida(cena, {600, 7});
    TelaGameOver* tela = Tela(cena);
    cena.Seconds(7);  // past the star panel of this first record
    ASSERT_TRUE(tela->panelVerVideoAd->ActiveSelf());
    // Read after banking, so this balance already contains the run's own 19 coins and anything
    // above it comes from the doubling.
    const int moedas = PlayerInfo::GetInstance()->ObterMoedas();
    // No frame runs between the presses, so the second one arrives before the scene has had a
    // chance to update.
    for (int i = 0; i < caso.toques; ++i) tela->btVerVideoAd->Click();
    // The offer disappears on the press itself, before the advertisement has ended.
    EXPECT_FALSE(tela->panelVerVideoAd->ActiveSelf());
    // The show's length plus four seconds leaves time for the reward to arrive and be saved.
    cena.Seconds(Sdk(cena).settings.showDuration + 4);
    // 600 m at 50 m a coin gives 12 coins, and 7 were picked up: 19 in all.
    const int soma = 12 + 7;
    const nlohmann::json p = Perfil(cena);
    const nlohmann::json salvo = nlohmann::json::parse(
        nlohmann::json::parse(cena.Run("get prefs saveNew")).at("value").get<std::string>());
    PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
    ASSERT_NE(popup, nullptr);
    if (caso.assiste) {
      EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), moedas + soma);
      EXPECT_EQ(salvo.at("moedas"), moedas + soma);
      // The screen's total doubles to 38, while the balance and the popup below each account for
      // the extra 19 only.
      EXPECT_EQ(Texto(tela->lbMoedasTotais.Get()), "Total coins: " + std::to_string(2 * soma));
      EXPECT_EQ(Texto(tela->lbMoedasGanhas.Get()), "Coins collected: 7 + 7");
      EXPECT_EQ(Texto(tela->lbBonusMoedas.Get()), "Coins received: 12 + 12");
      EXPECT_TRUE(popup->Mostrando());
      EXPECT_EQ(popup->IconeMostrado(), PopupEntregaItem::kIconeMoedas);
      EXPECT_EQ(Texto(popup->lbQantidade.Get()), std::to_string(soma));
    } else {
      EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), moedas);
      EXPECT_EQ(salvo.at("moedas"), moedas);
      EXPECT_EQ(Texto(tela->lbMoedasTotais.Get()), "Total coins: " + std::to_string(soma));
      EXPECT_FALSE(popup->Mostrando());
    }
    // Two presses in one frame must not show two advertisements, and one that is closed early
    // still counts as shown.
    EXPECT_EQ(Sdk(cena).Stats(AnunciosHelper::GetInstance()->rewardedAdUnitDobrarMoedas).shows, 1);
    // The offer is gone: pressing its button again grants nothing more.
    EXPECT_FALSE(tela->panelVerVideoAd->ActiveSelf());
    // Click is called on the button directly, so it runs even though the panel around it is
    // hidden. The balance must not move.
    tela->btVerVideoAd->Click();
    cena.Seconds(Sdk(cena).settings.showDuration + 4);
    EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), caso.assiste ? moedas + soma : moedas);
  }
}

// Presses both leaving buttons with no frame in between, in either order. The first press decides
// where the player goes, and the scene is loaded once.
TEST(TelaGameOver, TwoLeavingButtonsInOneFrameReloadOnce) {
  struct Caso {
    const char* nome;
    bool jogarPrimeiro;
  };
  const Caso casos[] = {{"play again, then menu", true}, {"menu, then play again", false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // With advertising off no interstitial delays the reload, so the times below cover the leaving
    // alone.
    ComPolitica semAnuncios(PoliticaAnuncios::OFF);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    TerminarCorrida(cena, {100});
    TelaGameOver* tela = Tela(cena);
    const int cargas = cena.World().SceneLoads();
    if (caso.jogarPrimeiro) {
      tela->btJogarDeNovo->Click();
      tela->btVoltarMenu->Click();
    } else {
      tela->btVoltarMenu->Click();
      tela->btJogarDeNovo->Click();
    }
    // The first press disables the whole group and its choice stays in the static flag. The second
    // press must not overwrite it.
    EXPECT_FALSE(tela->gr->interactable);
    EXPECT_EQ(GameManager::jogarDeNovo, caso.jogarPrimeiro);
    // Nothing is loaded 0.3 s after the press, exactly one load has happened by 1.8 s, and two
    // seconds later there is still only one, which rules out a delayed second reload.
    cena.Seconds(0.3f);
    EXPECT_EQ(cena.World().SceneLoads(), cargas);
    cena.Seconds(1.5f);
    EXPECT_EQ(cena.World().SceneLoads(), cargas + 1);
    cena.Seconds(2);
    EXPECT_EQ(cena.World().SceneLoads(), cargas + 1);
    // Play again starts the new scene's run at once; the menu waits for the player.
    cena.Seconds(6);
    // The manager is fetched again because the reload has replaced the scene it belonged to.
    ASSERT_NE(GameManager::GetInstance(), nullptr);
    EXPECT_EQ(GameManager::GetInstance()->Fase(),
              caso.jogarPrimeiro ? FaseCorrida::CORRENDO : FaseCorrida::MENU);
    // The flag is static and outlives the scene, so it is reset to keep the next case from
    // starting a run by itself.
    GameManager::jogarDeNovo = false;
  }
}

// Leaves through the menu button while the simulated SDK behaves well, loses its close event,
// fails to show or never closes. In each case the scene must reload within the row's limit.
TEST(TelaGameOver, LeavingWaitsForTheInterstitialButNeverForGood) {
  struct Caso {
    const char* nome;
    // Adjusts the simulated SDK for the row. A plain function pointer is enough because the
    // lambdas capture nothing.
    void (*sdk)(engine::LocalAdsSettings&);
    float recarregaAte;  // unscaled seconds after the press
  };
  const Caso casos[] = {
      {"closes after its show", [](engine::LocalAdsSettings&) {}, 3 + 3 + 0.5f},
      {"its close never arrives", [](engine::LocalAdsSettings& s) { s.closeNeverArrives = true; },
       3 + 2 + 3 + 0.5f},
      {"its show fails", [](engine::LocalAdsSettings& s) { s.failNextShows = 1; }, 3 + 0.5f},
      {"it stays on screen for good", [](engine::LocalAdsSettings& s) { s.closesByItself = false; },
       TelaGameOver::kSegundosMaxAnuncio + 3 + 0.5f},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    caso.sdk(Sdk(cena).settings);
    TerminarCorrida(cena, {100});
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    // Clears the time of the last advertisement so that an interstitial is available, which the
    // next line confirms. Otherwise the test could pass without ever waiting for one.
    ads->tempoUltimoAnuncio = -1;
    ASSERT_TRUE(ads->TemAnuncio(TipoAnuncioInterstitial::GAME_OVER));
    TelaGameOver* tela = Tela(cena);
    const int cargas = cena.World().SceneLoads();
    const int mostras = Sdk(cena).Stats(ads->interstitialAdUnitId).shows;
    tela->btVoltarMenu->Click();
    EXPECT_TRUE(tela->aguardandoAnuncio);
    cena.Seconds(1.5f);
    EXPECT_EQ(cena.World().SceneLoads(), cargas);  // the ad plays, or the fade to black runs
    float passou = 1.5f;
    // Polls in steps of 0.1 s and goes on five seconds past the limit. A late reload is then
    // reported as too slow by the second check below, and a missing one by the first.
    while (cena.World().SceneLoads() == cargas && passou < caso.recarregaAte + 5) {
      cena.Seconds(0.1f);
      passou += 0.1f;
    }
    EXPECT_EQ(cena.World().SceneLoads(), cargas + 1);
    EXPECT_LE(passou, caso.recarregaAte);
    // The row whose show fails is recognised by its function pointer, so it must stay third in the
    // table. It expects no counted show, the other rows exactly one.
    EXPECT_EQ(Sdk(cena).Stats(ads->interstitialAdUnitId).shows - mostras, caso.sdk == casos[2].sdk ? 0 : 1);
  }
}

// Percent-decoding of a query value, as the service reading the address does.
std::string Decodificar(const std::string& valor) {
  // Turns "%26" into "&": the two digits are read as base 16, giving 38. Bytes above 127 come out
  // one by one and join up again as UTF-8. A "+" is left alone, so a space encoded that way would
  // not match the expected text.
  std::string out;
  for (size_t i = 0; i < valor.size(); ++i) {
    // A "%" without two characters after it is copied as it is, which keeps the substring inside
    // the value.
    if (valor[i] == '%' && i + 2 < valor.size()) {
      out += static_cast<char>(std::stoi(valor.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += valor[i];
    }
  }
  return out;
}

// A device backend that records each address instead of opening it and reports success, so a test
// can read exactly what a browser would have been given.
class Navegador : public engine::DeviceBackend {
 public:
  void SetScreenSleepTimeout(int) override {}
  void Vibrate() override {}
  bool OpenUrl(const std::string& url) override {
    abertos.push_back(url);
    return true;
  }
  bool CaptureScreenshot(const std::string&) override { return false; }
  std::vector<std::string> abertos;
};

// Each case shares a 777 m run and decodes the address that was opened. The first rows use phrases
// full of characters with a meaning in a query, the others each language's own text.
TEST(TelaGameOver, TheBragOpensTheComposeAddressWithTheExactText) {
  struct Caso {
    const char* nome;
    Idiomas idioma;
    const char* frase;     // over the language's own brag when given; "[distancia]" the metres
    const char* esperado;  // when given; else the language's own brag for 777 m
  };
  const Caso casos[] = {
      {"spaces, hash and ampersand", Idiomas::INGLES, "I ran [distancia] m & won #PawBolt",
       "I ran 777 m & won #PawBolt"},
      {"plus, percent, equals, question", Idiomas::INGLES, "a+b=100% ? [distancia]", "a+b=100% ? 777"},
      {"CJK and accents", Idiomas::INGLES, "我刚刚逃脱了[distancia]米，#闪爪 é",
       "我刚刚逃脱了777米，#闪爪 é"},
      {"Portuguese", Idiomas::PORTUGUES, nullptr, nullptr},
      {"English", Idiomas::INGLES, nullptr, nullptr},
      {"Spanish", Idiomas::ESPANHOL, nullptr, nullptr},
      {"French", Idiomas::FRANCES, nullptr, nullptr},
      {"German", Idiomas::ALEMAO, nullptr, nullptr},
      {"Chinese", Idiomas::CHINES, nullptr, nullptr},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComPolitica semAnuncios(PoliticaAnuncios::OFF);
    CenaHeadless cena(testsupport::TrintaQuadros());  // the text alone is checked
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Navegador navegador;
    auto* plataforma = cena.World().GetSystem<engine::Platform>();
    plataforma->device.SetBackend(&navegador);
    CorrerComAnuncios(cena);
    TerminarCorrida(cena, {777});
    Textos::TrocarIdioma(caso.idioma);
    if (caso.frase) Textos::GetInstance().fraseTwitter = caso.frase;
    const std::string esperado = caso.esperado ? caso.esperado : Textos::GetInstance().GetTextoTwitter(777);
    // Guards against an expected text that lacks the distance, which would make the comparison at
    // the end prove little.
    ASSERT_NE(esperado.find("777"), std::string::npos);
    TelaGameOver* tela = Tela(cena);
    // A first run is a record, so its star panel has to pass before the final panel can be used.
    cena.Seconds(7);
    tela->btCompartilhar->Click();
    ASSERT_EQ(navegador.abertos.size(), 1u);
    const std::string& url = navegador.abertos[0];
    const std::string prefixo = "https://twitter.com/intent/tweet?text=";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // address begins with the prefix.
    ASSERT_EQ(url.rfind(prefixo, 0), 0u) << url;
    const std::string valor = url.substr(prefixo.size());
    // None of these characters may remain unescaped, since they would end the value or change its
    // meaning. The exact text is compared only after decoding.
    EXPECT_EQ(valor.find_first_of(" #&+=?"), std::string::npos) << valor;
    EXPECT_EQ(Decodificar(valor), esperado);
    // The clipboard is the fallback for when no browser opens, so it must stay empty here.
    EXPECT_EQ(plataforma->device.ClipboardText(), "");
    // The recorder is declared after the scene and is destroyed first, so the device must let go
    // of its pointer before this block ends.
    plataforma->device.SetBackend(nullptr);
  }
}

// No backend is installed here, so no address can be opened. An https address falls back to
// copying the text, while any other scheme is refused and copies nothing.
TEST(TelaGameOver, TheBragIsRefusedOffHttpsAndCopiedWithoutABrowser) {
  struct Caso {
    const char* nome;
    const char* endereco;
    bool copiado;
    const char* linha;
  };
  const Caso casos[] = {
      {"no browser", "https://twitter.com/intent/tweet", true, "the text is on the clipboard instead"},
      {"plain http", "http://twitter.com/intent/tweet", false, "not an https address"},
      {"another scheme", "javascript:alert(1)//", false, "not an https address"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComPolitica semAnuncios(PoliticaAnuncios::OFF);
    CenaHeadless cena(testsupport::TrintaQuadros());  // the text alone is checked
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    TerminarCorrida(cena, {250});
    TelaGameOver* tela = Tela(cena);
    // Replaces the screen's address before the press. The scheme is the only thing that separates
    // the two twitter.com rows.
    tela->enderecoPostagem = caso.endereco;
    cena.Seconds(7);
    engine::Log::TakeLines();
    tela->btCompartilhar->Click();
    const auto& device = cena.World().GetSystem<engine::Platform>()->device;
    // A refused address must leave the clipboard empty, not merely log a line.
    EXPECT_EQ(device.ClipboardText(), caso.copiado ? Textos::GetInstance().GetTextoTwitter(250) : "");
    EXPECT_TRUE(engine::Log::Contains(caso.linha));
  }
}

// Makes one or two grants a frame apart. The popup must show the icon and number of the last one,
// not a sum: 10 yarn and then 25 coins reads "25".
TEST(PopupEntregaItem, ShowsTheLastGrantOnly) {
  struct Concessao {
    int tipo;  // -1: coins
    int quantidade;
  };
  struct Caso {
    const char* nome;
    std::vector<Concessao> concessoes;
    int icone;
    const char* numero;
  };
  const Caso casos[] = {
      {"10 yarn", {{static_cast<int>(TipoAnimal::GATO), 10}}, 1, "10"},
      {"coins", {{-1, 34}}, PopupEntregaItem::kIconeMoedas, "34"},
      {"yarn, then coins",
       {{static_cast<int>(TipoAnimal::GATO), 10}, {-1, 25}},
       PopupEntregaItem::kIconeMoedas,
       "25"},
      {"coins, then grapes", {{-1, 25}, {static_cast<int>(TipoAnimal::RAPOSA), 3}}, 3, "3"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->Mostrando());  // hidden once it registered
    for (const Concessao& c : caso.concessoes) {
      // A negative kind selects the overload that takes only an amount, which is the one for
      // coins.
      if (c.tipo < 0)
        popup->Mostrar(c.quantidade);
      else
        popup->Mostrar(static_cast<TipoAnimal>(c.tipo), c.quantidade);
      cena.Frames(1);
    }
    EXPECT_TRUE(popup->Mostrando());
    EXPECT_EQ(popup->IconeMostrado(), caso.icone);
    // Compares the drawn colour with the list entry at the same index, so the visible icon is
    // checked as well as the reported number.
    EXPECT_EQ(popup->icone->color, popup->listaIcones[static_cast<size_t>(caso.icone)]->color);
    EXPECT_EQ(Texto(popup->lbQantidade.Get()), caso.numero);
    popup->btFechar->Click();
    EXPECT_FALSE(popup->Mostrando());
  }
}

}  // namespace tela_game_over_test
}  // namespace game
