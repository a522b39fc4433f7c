// The advertising policy in the real scene headless on the simulated SDK: the idle interstitial,
// the gap between interstitials, the revive rule after any reward, the substitute and no policy.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "game/services/anuncios_helper.h"
#include "game/services/anuncios_helper_editor_proxy.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"

namespace game {
namespace {

using testsupport::CenaHeadless;
using testsupport::ComPolitica;
using testsupport::CorrerComAnuncios;
using testsupport::PegarAnimal;
using testsupport::Sdk;

// The count adds up over the life of the simulated SDK, so 0 means the idle ad has not shown since
// the scene was built. It goes through the policy's instance, so it cannot be used where there is
// none.
int MostrasOcioso(CenaHeadless& cena) {
  return Sdk(cena).Stats(AnunciosHelper::GetInstance()->interstitialOciosoAdUnitId).shows;
}

// Each case spends the first 10 s of the pause its own way, then shares the same checks: 4.5 s
// more makes 14.5 s, just short of the fifteen, and 5.5 s more makes 20 s, well past it. A case
// that stopped or reset the count must still have no show at 20 s.
TEST(AnunciosHelper, IdleInterstitialAfterFifteenRealSecondsUntouchedOnThePauseScreen) {
  struct Caso {
    const char* nome;
    std::function<void(CenaHeadless&)> enquantoPausado;  // the first 10 s of the pause
    int mostrasAposDezSegundosMais;                      // 10 + 10 s paused in all
  };
  const Caso casos[] = {
      {"untouched", [](CenaHeadless& cena) { cena.Seconds(10); }, 1},
      {"a finger held on the screen",
       [](CenaHeadless& cena) {
         // The touch begins and is never ended, so the finger is still down during the shared
         // checks and the count cannot build up there either.
         cena.Run("touch 1 300 300 began");
         cena.Seconds(10);
       },
       0},
      {"back from the background after an hour: its first frame is no idle time",
       [](CenaHeadless& cena) {
         cena.Seconds(10);
         auto* platform = cena.World().GetSystem<engine::Platform>();
         // The hour comes as a single frame right after the return, as a real clock would deliver
         // it. The count must stay near the 10 s already gathered, hence the limit of 11; adding
         // the 3600 would show the ad at once.
         platform->onApplicationPause.Raise(true);
         platform->onApplicationPause.Raise(false);
         cena.World().Step(3600);
         cena.Frames(1);
         EXPECT_EQ(MostrasOcioso(cena), 0);
         EXPECT_LT(AnunciosHelper::GetInstance()->tempoOcioso, 11);
       },
       1},
      {"behind another window: the idle count stands still until the focus is back",
       [](CenaHeadless& cena) {
         // The focus is not given back in this case, so the 10 s that follow the shared checks add
         // nothing either and the expected count stays 0.
         cena.World().GetSystem<engine::Platform>()->onApplicationFocus.Raise(false);
         cena.Seconds(10);
       },
       0},
      {"focus back after a long frame",
       [](CenaHeadless& cena) {
         cena.Seconds(10);
         cena.World().GetSystem<engine::Platform>()->onApplicationFocus.Raise(true);
         // Here only the focus event comes before the long frame, with no pause event, so the
         // policy has to discard that frame on this path as well. The 10 s gathered before it
         // still count, which is why the ad shows in the later checks.
         cena.World().Step(3600);
         cena.Frames(1);
         EXPECT_EQ(MostrasOcioso(cena), 0);
       },
       1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena(testsupport::TrintaQuadros());  // looked at half a second and more apart
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena);
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    // The show starts about 15 s into the pause and is looked at after 20 s. Lasting 8 s, it ends
    // near 23 s, so InterstitialAtivo() still names it at that moment.
    Sdk(cena).settings.showDuration = 8;  // still on screen when looked at below
    // Running: never, however long untouched.
    cena.Seconds(16);
    // Sixteen seconds is already over the limit, so a count that also ran during play would have
    // shown an ad by now.
    EXPECT_EQ(MostrasOcioso(cena), 0);
    GameManager::GetInstance()->PauseToggle();
    caso.enquantoPausado(cena);
    EXPECT_EQ(MostrasOcioso(cena), 0);
    // The game clock nearly stands still; the idle count does not.
    cena.Seconds(4.5f);
    EXPECT_EQ(MostrasOcioso(cena), 0);
    cena.Seconds(5.5f);
    EXPECT_EQ(MostrasOcioso(cena), caso.mostrasAposDezSegundosMais);
    if (caso.mostrasAposDezSegundosMais > 0) {
      EXPECT_EQ(ads->InterstitialAtivo(), TipoAnuncioInterstitial::OCIOSO);
      // A full duration from here is more than the 3 s or so still left of the show, so the close
      // has certainly been handled when the state is read.
      cena.Seconds(Sdk(cena).settings.showDuration + 0.2f);
      EXPECT_EQ(ads->InterstitialAtivo(), TipoAnuncioInterstitial::INDEFINIDO);
      EXPECT_FALSE(AnunciosHelper::AssistindoAd());
    }
  }
}

// Either interstitial can start the gap, and both have to wait for it. The two cases differ only
// in which one is shown first; the checks afterwards ask for both.
TEST(AnunciosHelper, SixtySecondGapIsSharedByBothInterstitials) {
  struct Caso {
    const char* nome;
    TipoAnuncioInterstitial primeiro;
  };
  const Caso casos[] = {{"after the idle one", TipoAnuncioInterstitial::OCIOSO},
                        {"after the game-over one", TipoAnuncioInterstitial::GAME_OVER}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena(testsupport::TrintaQuadros());  // looked at a second before and 0.1 s after
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Seconds(1.5f);
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    ads->SetPodeMostrarAdOcioso(false);
    // Must hold for the idle type too, although its flag has just been turned off: that flag does
    // not change what TemAnuncio answers.
    ASSERT_TRUE(ads->TemAnuncio(caso.primeiro));
    testsupport::ContadorEventos fechamentos;
    ads->AoFecharAnuncio.Add<&testsupport::ContadorEventos::Ouvir>(&fechamentos);
    ads->ShowInterstitial(caso.primeiro);
    cena.Seconds(Sdk(cena).settings.showDuration + 0.2f);
    EXPECT_EQ(fechamentos.vezes, 1);
    // The counter is a local that the event knows by its address. It has to be taken off before
    // this turn of the loop ends, or a later close would call into a dead object.
    ads->AoFecharAnuncio.Remove<&testsupport::ContadorEventos::Ouvir>(&fechamentos);
    // The gap is measured from the time the policy itself recorded, not from the moment of the
    // call to show. If it recorded 10, the looks below fall at 69 and just after 70.1.
    const double fechou = ads->tempoUltimoAnuncio;
    // Both loaded again at once, as a run start would ask; inside the gap neither may show.
    for (TipoAnuncioInterstitial tipo : {TipoAnuncioInterstitial::OCIOSO, TipoAnuncioInterstitial::GAME_OVER})
      if (!ads->TemAnuncio(tipo)) ads->RequestInterstitial(tipo);
    // Gives both loads time to finish long before the first look. Without a loaded ad the two
    // false answers at 59 s would prove nothing about the gap.
    cena.Seconds(1.5f);
    while (cena.World().Time().Time() < fechou + 59) cena.Frames(1);
    EXPECT_FALSE(ads->TemAnuncio(TipoAnuncioInterstitial::GAME_OVER));
    EXPECT_FALSE(ads->TemAnuncio(TipoAnuncioInterstitial::OCIOSO));
    while (cena.World().Time().Time() < fechou + 60.1) cena.Frames(1);
    // Nothing was requested between the two looks, so the change from false to true comes from the
    // clock alone.
    EXPECT_TRUE(ads->TemAnuncio(TipoAnuncioInterstitial::GAME_OVER));
    EXPECT_TRUE(ads->TemAnuncio(TipoAnuncioInterstitial::OCIOSO));
  }
}

// A reward of any kind delays the revive offer, not only a revive one. The first row has no reward
// at all and is refused too: the start of the process counts like a reward just given.
TEST(AnunciosHelper, NoReviveOfferForThirtySecondsAfterAnyReward) {
  struct Caso {
    const char* nome;
    TipoAnuncioRewarded recompensa;  // INDEFINIDO: none, the process has just started
    float segundosAteAPega;          // of game clock after the reward (or from the run's start)
    bool oferta;
  };
  const Caso casos[] = {
      {"first seconds of the process", TipoAnuncioRewarded::INDEFINIDO, 0, false},
      {"29 s after a revive reward", TipoAnuncioRewarded::REVIVER, 29, false},
      {"29 s after a double-coins reward", TipoAnuncioRewarded::DOBRAR_MOEDAS, 29, false},
      {"31 s after a double-coins reward", TipoAnuncioRewarded::DOBRAR_MOEDAS, 31, true},
      {"31 s after a menu-coins reward", TipoAnuncioRewarded::MOEDAS_MENU, 31, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena(testsupport::TrintaQuadros());  // a second either side of the thirty
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CorrerComAnuncios(cena, true);
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    if (caso.recompensa != TipoAnuncioRewarded::INDEFINIDO) {
      // Moves the last reward far into the past, so the rule under test cannot hold back the
      // reward that sets up the case. At 5 s of game clock it looks 1005 s old.
      ads->tempoUltimoReward = -1000;
      ads->RequestRewarded(caso.recompensa);
      cena.Seconds(1.2f);
      ASSERT_TRUE(ads->TemRewarded(caso.recompensa));
      ads->ShowRewarded(caso.recompensa);
      cena.Seconds(Sdk(cena).settings.showDuration + 0.1f);
      ASSERT_TRUE(ads->TemRecompensa(caso.recompensa));
      // The reward is taken as the game would take it, so none is left pending when the animal is
      // caught.
      ads->ConsumirRecompensa();
      // Read after the reward was both earned and consumed, so the wait starts from the final
      // value the policy will compare with.
      const double ganho = ads->tempoUltimoReward;
      // With a revive video loaded, the refusal at 29 s can only come from the time rule, and the
      // offer at 31 s cannot fail for want of a video.
      ads->RequestRewarded(TipoAnuncioRewarded::REVIVER);  // loaded again if the show used it
      while (cena.World().Time().Time() < ganho + caso.segundosAteAPega) cena.Frames(1);
    }
    PegarAnimal(cena);
    // The two outcomes exclude each other: either the offer is open and the run waits, or it is
    // game over at once.
    EXPECT_EQ(GameManager::GetInstance()->ReviverAberto(), caso.oferta);
    EXPECT_EQ(GameManager::GetInstance()->DeuGameOver(), !caso.oferta);
  }
}

TEST(AnunciosHelper, SubstituteOffersEveryRewardShowsNothingAndGrantsNothing) {
  // Declared before the scene so the choice is in force while the scene is built, and, as locals
  // die in reverse order, until after it is gone.
  ComPolitica politica(PoliticaAnuncios::PROXY);
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  EXPECT_NE(cena.Run("get log").find("Criado proxy da classe AnunciosHelper"), std::string::npos);
  CorrerComAnuncios(cena);
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  // Makes sure the substitute is really the one in charge; the checks below would say little if
  // the normal policy answered them.
  ASSERT_NE(dynamic_cast<AnunciosHelperEditorProxy*>(ads), nullptr);
  EXPECT_EQ(ads->qtdMinDobrarMoedas, 1);
  // Walks the raw enum values 1 to 6, so a kind of reward added after them is not covered until
  // the bound is raised.
  for (int t = 1; t <= 6; ++t) {
    EXPECT_TRUE(ads->TemRewarded(static_cast<TipoAnuncioRewarded>(t)));
    EXPECT_TRUE(ads->TemRecompensa(static_cast<TipoAnuncioRewarded>(t)));
  }
  EXPECT_FALSE(ads->TemAnuncio(TipoAnuncioInterstitial::GAME_OVER));
  EXPECT_FALSE(ads->TemAnuncio(TipoAnuncioInterstitial::OCIOSO));
  // No load was asked for and the SDK was not even started, so the offers above are answered
  // without it.
  EXPECT_EQ(Sdk(cena).Stats(ads->rewardedAdUnitReviver).loads, 0);
  EXPECT_FALSE(Sdk(cena).IsInitialized());

  // The offer opens; watching shows nothing and no close comes, so its countdown runs out.
  PegarAnimal(cena);
  GameManager* gm = GameManager::GetInstance();
  ASSERT_TRUE(gm->ReviverAberto());
  // rfind with position 0 looks only at the start of the reply, so this asks whether it begins
  // with ok.
  ASSERT_EQ(cena.Run("click btAssistirReviver").rfind("{\"ok\":true", 0), 0u);
  EXPECT_FALSE(Sdk(cena).IsShowing());
  // The press must not stop the countdown. With no close to resume from, running out of time is
  // the one way this offer ends.
  cena.Seconds(gm->tempoParaReviver + 0.1f);
  EXPECT_TRUE(gm->DeuGameOver());
  EXPECT_NE(cena.Run("get log").find("acabou tempo de reviver"), std::string::npos);

  // One instance across reloads.
  cena.World().LoadScene(GameManager::kCenaJogo);
  cena.Frames(2);
  EXPECT_EQ(AnunciosHelper::GetInstance(), ads);
  std::vector<AnunciosHelperEditorProxy*> proxies;
  cena.World().FindComponents(proxies);
  // The same pointer alone would not show that a second proxy was left in the reloaded scene; the
  // count does.
  EXPECT_EQ(proxies.size(), 1u);
}

TEST(AnunciosHelper, WithoutAPolicyACaughtAnimalGoesStraightToGameOver) {
  ComPolitica politica(PoliticaAnuncios::OFF);
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // With the policy off the component is still in the scene, as the lookup below shows, but it
  // does not become the instance. Code that uses GetInstance() has to allow for null.
  EXPECT_EQ(AnunciosHelper::GetInstance(), nullptr);
  CorrerComAnuncios(cena);
  AnunciosHelper* inerte = cena.World().FindComponent<AnunciosHelper>();
  ASSERT_NE(inerte, nullptr);
  EXPECT_TRUE(inerte->modoTeste);
  EXPECT_EQ(Sdk(cena).Stats(inerte->rewardedAdUnitReviver).loads, 0);
  // Pausing and resuming skip the policy too.
  GameManager::GetInstance()->PauseToggle();
  // Longer than the fifteen seconds after which the active policy shows its idle ad, so a show
  // count of 0 means something.
  cena.Seconds(16);
  GameManager::GetInstance()->PauseToggle();
  EXPECT_EQ(Sdk(cena).Stats(inerte->interstitialOciosoUnitAdAndroid).shows, 0);
  PegarAnimal(cena);
  EXPECT_FALSE(GameManager::GetInstance()->ReviverAberto());
  EXPECT_TRUE(GameManager::GetInstance()->DeuGameOver());
  // Static, and must answer false with no instance behind it.
  EXPECT_FALSE(AnunciosHelper::AssistindoAd());
}

}  // namespace
}  // namespace game
