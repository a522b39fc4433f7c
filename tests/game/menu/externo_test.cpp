// The main menu's outside services in the real scene headless: the free-coins video, the rate
// button, the outside pages, sharing the game, and the push start-up with its faults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/device_backend.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/menu/menu_manager.h"
#include "game/menu/popup_entrega_item.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/scene/game_scene.h"
#include "game/services/anuncios_helper.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"
#include "tests/support/test_support.h"

namespace game {
namespace {

using testsupport::CenaHeadless;
using testsupport::ComPolitica;

constexpr const char* kPainel = "Canvas/telaMenu/panelMenuPrincipal";

// Looks the system up in the scene's world and dereferences it unchecked, so cena.Ok() must have
// held first. The reference belongs to that scene and must not be kept past it.
engine::Sdk& SdkDe(CenaHeadless& cena) { return *cena.World().GetSystem<engine::Sdk>(); }
engine::Platform& PlataformaDe(CenaHeadless& cena) { return *cena.World().GetSystem<engine::Platform>(); }

// The whole chain of parents must be active, so a button under a hidden panel counts as not shown,
// and so does a reference that resolves to nothing.
bool Mostra(const engine::Ref<engine::Button>& b) {
  return b.Get() && b.Get()->GetNode().ActiveInHierarchy();
}

// A machine with a browser: every address it was handed.
class NavegadorMenu : public engine::DeviceBackend {
 public:
  void SetScreenSleepTimeout(int) override {}
  void Vibrate() override {}
  // Records the address exactly as handed over and reports success, which keeps the device on its
  // browser path instead of the clipboard fallback.
  bool OpenUrl(const std::string& url) override {
    abertos.push_back(url);
    return true;
  }
  bool CaptureScreenshot(const std::string&) override { return false; }
  std::vector<std::string> abertos;
};

// The menu past its first frame, with the menu's videos loaded.
MenuManager& MenuPronto(CenaHeadless& cena) {
  // The simulated services do their loading in these frames. A setting that steers loading, such
  // as the ad fill rate or a push fault, has to be made before this call; one that steers playback
  // can wait until after it.
  cena.Frames(2);
  cena.Seconds(1.5f);
  MenuManager* menu = MenuManager::GetInstance();
  // An EXPECT, because a fatal ASSERT compiles only in a function returning void and this one
  // returns a reference.
  EXPECT_NE(menu, nullptr);
  return *menu;
}

// ---- free coins for a rewarded video -----------------------------------------------------------------

TEST(MenuExterno, TheFreeCoinsVideoGrantsOnceAndOnlyWhenWatched) {
  struct Caso {
    const char* nome;
    const char* durante;  // a driver line while the video plays, or null
    bool pulaRewarded;    // the player skips every rewarded video
    int ganho;
  };
  // Only the first case pays. The other two end the same video early by different routes, one
  // through its close button and one through the ad simulator's own skip setting, and both must
  // leave the balance as it was.
  const Caso casos[] = {
      {"watched to the end", nullptr, false, 20},
      {"closed before its end", "click AnuncioSimulado/btFechar", false, 0},
      {"skipped by the player", nullptr, true, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Declared outside the inner block so that the directory outlives the first scene and the
    // second one can load what it saved.
    testsupport::TempDir dados;
    {
      CenaHeadless::Opcoes opcoes;
      opcoes.dataDir = dados.Path();
      CenaHeadless cena(opcoes);
      ASSERT_TRUE(cena.Ok()) << cena.Error();
      // Emptied after the scene is built, so the reward line checked below must come from this
      // case's start and not from an earlier case.
      engine::Log::ClearMemory();
      MenuManager& menu = MenuPronto(cena);
      EXPECT_TRUE(engine::Log::Contains("criou recompensa"));
      AnunciosHelper* ads = AnunciosHelper::GetInstance();
      ASSERT_TRUE(ads->TemRewarded(TipoAnuncioRewarded::MOEDAS_MENU));
      ASSERT_TRUE(Mostra(menu.btVerAdsPorMoeda)) << "offered while its video is loaded";
      SdkDe(cena).AdsSim().settings.userSkipsRewarded = caso.pulaRewarded;
      // Read just before the click, so the checks in this scene measure the gain alone.
      const int antes = PlayerInfo::GetInstance()->ObterMoedas();
      menu.btVerAdsPorMoeda.Get()->Click();
      cena.Frames(2);
      if (caso.durante) {
        const std::string resposta = cena.Run(caso.durante);
        // rfind with position 0 is a starts-with test. It makes sure the close click really
        // landed; otherwise the video would run on and the case would test something else.
        ASSERT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << resposta;
      }
      // Long enough for an untouched video to reach its end and pay, and for a wrong late payment
      // in the other two cases to show up.
      cena.Seconds(6);
      EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), antes + caso.ganho);
      PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->Mostrando(), caso.ganho > 0);
      if (caso.ganho > 0) {
        EXPECT_EQ(popup->IconeMostrado(), PopupEntregaItem::kIconeMoedas);
        EXPECT_EQ(popup->lbQantidade.Get()->Text(), "20");
        popup->Fechar();
      }
      // A later close of someone else's video, with a coins reward pending, grants nothing here.
      ads->temRecompensa = true;
      ads->tipoRecompensa = TipoAnuncioRewarded::MOEDAS_MENU;
      // Raises the close event by hand with a matching reward pending. If the menu still listened
      // after its own video was over, the watched case would stand at 40 coins instead of 20 and
      // the others at 20 instead of 0.
      ads->AoFecharRewarded.Raise();
      cena.Frames(2);
      EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), antes + caso.ganho);
      ads->temRecompensa = false;
    }
    // What was granted was saved: a new start has it.
    CenaHeadless::Opcoes opcoes;
    opcoes.dataDir = dados.Path();
    CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    // Compared with the gain alone, since a profile in a new directory starts at 0 coins: 20 after
    // the watched video, 0 after the others.
    EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), caso.ganho);
  }
}

TEST(MenuExterno, TheFreeCoinsButtonHidesWithoutAVideo) {
  struct Caso {
    const char* nome;
    PoliticaAnuncios politica;
    float fillRate;
  };
  // Two separate reasons for having no video. The second case keeps a full fill rate, so the
  // button's absence there comes from the policy and not from an empty ad request.
  const Caso casos[] = {
      {"no fill", PoliticaAnuncios::SDK, 0},
      {"no advertising at all", PoliticaAnuncios::OFF, 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Built before the scene and destroyed after it, so the policy covers the scene's whole life,
    // its start-up included.
    ComPolitica politica(caso.politica);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // Must come before MenuPronto, whose frames are when the videos would load.
    SdkDe(cena).AdsSim().settings.fillRate = caso.fillRate;
    MenuManager& menu = MenuPronto(cena);
    EXPECT_FALSE(Mostra(menu.btVerAdsPorMoeda));
    const int antes = PlayerInfo::GetInstance()->ObterMoedas();
    menu.VerVideoPorMoedas();  // a stray call does nothing
    // Time for a video to play and pay, if the stray call had started one.
    cena.Seconds(4);
    EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), antes);
  }
}

// ---- the rate button -------------------------------------------------------------------------------------

TEST(MenuExterno, TheRateTapSurvivesARestartWithoutAnySave) {
  testsupport::TempDir dados;
  CenaHeadless::Opcoes opcoes;
  opcoes.dataDir = dados.Path();
  {
    CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager& menu = MenuPronto(cena);
    ASSERT_TRUE(Mostra(menu.btAvaliarJogo)) << "offered until tapped once";
    menu.btAvaliarJogo.Get()->Click();
    cena.Frames(1);
    EXPECT_FALSE(Mostra(menu.btAvaliarJogo));
    // The game is closed here: nothing else gets saved.
  }
  // Two later starts, because the first could read the flag correctly and still reset it; the
  // second would then offer the button again.
  for (int inicio = 0; inicio < 2; ++inicio) {
    SCOPED_TRACE(inicio);
    CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // Checked before any frame runs, so the value comes from the stored preferences and not from
    // something the menu writes as it starts.
    EXPECT_EQ(PlataformaDe(cena).prefs.GetInt("avaliouGame"), 1);
    MenuManager& menu = MenuPronto(cena);
    EXPECT_FALSE(Mostra(menu.btAvaliarJogo)) << "absent on every later start";
  }
}

// ---- outside pages
// -----------------------------------------------------------------------------------------

TEST(MenuExterno, EachPageOpensItsAddressThroughTheSafeOpener) {
  // Pointers to members pair each button with the field holding its address, so one loop can click
  // the button and also read or replace the address on the live menu.
  struct Caso {
    const char* nome;
    engine::Ref<engine::Button> MenuManager::*botao;
    std::string MenuManager::*endereco;
  };
  const Caso casos[] = {
      {"Facebook", &MenuManager::btFacebook, &MenuManager::urlFacebook},
      {"Instagram", &MenuManager::btInstagram, &MenuManager::urlInstagram},
      {"web site", &MenuManager::btSite, &MenuManager::urlSite},
      {"rate: the store page", &MenuManager::btAvaliarJogo, &MenuManager::urlLoja},
      {"more games", &MenuManager::btMaisJogos, &MenuManager::urlMaisJogos},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager& menu = MenuPronto(cena);
    // The expected address is taken from the scene itself, as a copy, because the field is
    // overwritten further down.
    const std::string endereco = menu.*caso.endereco;
    ASSERT_EQ(endereco.rfind("https://", 0), 0u) << "the scene's address is https";

    // A machine with a browser opens it.
    NavegadorMenu navegador;
    PlataformaDe(cena).device.SetBackend(&navegador);
    (menu.*caso.botao).Get()->Click();
    // Comparing the whole list also catches a click that opens the page twice.
    EXPECT_EQ(navegador.abertos, std::vector<std::string>{endereco});

    // Without one (the null device): one clear line, and the address on the clipboard to paste.
    PlataformaDe(cena).device.SetBackend(nullptr);
    engine::Log::ClearMemory();
    if (caso.botao == &MenuManager::btAvaliarJogo)
      menu.AvaliarJogo();  // its button is hidden now
    else
      (menu.*caso.botao).Get()->Click();
    EXPECT_TRUE(engine::Log::Contains("device: no browser here to open url " + endereco));
    EXPECT_EQ(PlataformaDe(cena).device.ClipboardText(), endereco);

    // A refused address opens and copies nothing.
    PlataformaDe(cena).device.SetClipboardText("");
    // The previous step left no browser and the address on the clipboard. With the browser back
    // and the clipboard emptied, an empty list and an empty clipboard can only mean that the
    // address was refused.
    PlataformaDe(cena).device.SetBackend(&navegador);
    navegador.abertos.clear();
    // Replacing the field is enough, since the handler reads it at each click. The address is well
    // formed apart from its scheme, so the refusal is about the missing https.
    menu.*caso.endereco = "http://plain.example.org/page";
    engine::Log::ClearMemory();
    if (caso.botao == &MenuManager::btAvaliarJogo)
      menu.AvaliarJogo();
    else
      (menu.*caso.botao).Get()->Click();
    EXPECT_TRUE(navegador.abertos.empty());
    EXPECT_TRUE(engine::Log::Contains("not an https address"));
    EXPECT_EQ(PlataformaDe(cena).device.ClipboardText(), "");
    // The device holds a bare pointer to navegador, which is declared after cena and so destroyed
    // before it. Detaching it here keeps the scene's teardown from reaching a dead object.
    PlataformaDe(cena).device.SetBackend(nullptr);
  }
}

// ---- sharing the game ------------------------------------------------------------------------------------

TEST(MenuExterno, SharingOffersTheTextAndTheStorePage) {
  struct Caso {
    const char* nome;
    const char* resposta;  // a driver line on the sheet
    engine::ShareResult resultado;
    bool copiado;
  };
  const Caso casos[] = {
      {"completed", "click PartilhaSimulada/btPartilhar", engine::ShareResult::SHARED, true},
      {"cancelled", "click PartilhaSimulada/btCancelar", engine::ShareResult::CANCELLED, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager& menu = MenuPronto(cena);
    // The store address follows the translated text directly, with no separator added, so any
    // space between them has to be part of the translation.
    const std::string texto =
        Textos::GetInstance().ObterTexto(ChaveTextos::TXT_COMPARTILHAR_JOGO) + menu.urlLoja;
    engine::Log::ClearMemory();
    menu.btCompartilharJogo.Get()->Click();
    cena.Frames(1);
    EXPECT_TRUE(engine::Log::Contains("Compartilhar: " + texto));
    // A reference to the live sheet: the result and the second request below appear through it
    // without fetching it again.
    const engine::LocalShareSheet& folha = SdkDe(cena).ShareSim();
    ASSERT_EQ(folha.Requests().size(), 1u);
    EXPECT_EQ(folha.Requests()[0].text, texto);
    const std::string resposta = cena.Run(caso.resposta);
    ASSERT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << resposta;
    cena.Frames(1);
    EXPECT_EQ(folha.Requests()[0].result, caso.resultado);
    // Each case has a fresh scene whose clipboard starts empty, so the empty string shows that
    // cancelling copied nothing.
    EXPECT_EQ(PlataformaDe(cena).device.ClipboardText(), caso.copiado ? texto : "");
    // Either way the menu goes on: the next press is the menu's again.
    cena.Seconds(2);
    EXPECT_TRUE(menu.panelMenuPrincipal.Get()->ActiveInHierarchy());
    menu.btCompartilharJogo.Get()->Click();
    cena.Frames(1);
    // The answered request stays in the list, so the second press brings the count to 2, and the
    // open sheet shows that the first answer does not block a new one.
    EXPECT_EQ(folha.Requests().size(), 2u);
    EXPECT_TRUE(folha.IsOpen());
  }
}

// ---- push notifications ---------------------------------------------------------------------------------

TEST(MenuExterno, PushStartsWithTheAppIdAndItsFaultsNeverHoldTheMenu) {
  struct Caso {
    const char* nome;
    bool falha;
    bool semResposta;
    engine::PushState estado;
  };
  const Caso casos[] = {
      {"ready", false, false, engine::PushState::READY},
      {"registration fails", true, false, engine::PushState::FAILED},
      {"registration never answers", false, true, engine::PushState::INITIALISING},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    engine::LocalPush& push = SdkDe(cena).PushSim();
    // Both faults are set before the menu's first frames, in which it starts push; set later, they
    // would miss the registration.
    push.settings.initFails = caso.falha;
    push.settings.initNeverAnswers = caso.semResposta;
    // Starts from a value the menu does not want, so finding NOTIFICATION later proves that the
    // menu set it, even when registration fails or never answers.
    push.SetForegroundDisplay(engine::PushForegroundDisplay::NONE);
    MenuManager& menu = MenuPronto(cena);
    cena.Seconds(2);
    // About three and a half seconds have passed by now, so INITIALISING in the last case means an
    // answer that is not coming, not one still on its way.
    EXPECT_EQ(push.State(), caso.estado);
    EXPECT_EQ(push.ForegroundDisplay(), engine::PushForegroundDisplay::NOTIFICATION);
    EXPECT_FALSE(engine::Log::Contains(menu.idAppNotificacoes)) << "the app id is never logged";
    // The menu still answers: options open and close.
    menu.AbrirTelaOpcoes();
    cena.Frames(1);
    EXPECT_TRUE(menu.panelOpcoes.Get()->ActiveInHierarchy());
    menu.FecharTelaOpcoes();
    cena.Frames(1);
    EXPECT_TRUE(menu.panelMenuPrincipal.Get()->ActiveInHierarchy());
    // An opened notification reaches the menu's handler, which changes nothing.
    push.SimulateNotificationOpened("promo");
    cena.Frames(2);
    EXPECT_TRUE(menu.panelMenuPrincipal.Get()->ActiveInHierarchy());
  }
}

TEST(MenuExterno, TheSubscriptionFollowsTheStoredOption) {
  struct Caso {
    const char* nome;
    int notificacoes;
    bool inscrito;
  };
  // The off case is the telling one: with a device that subscribes by default, the on case would
  // pass even if the option were ignored.
  const Caso casos[] = {{"on", 1, true}, {"off", 0, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    testsupport::TempDir dados;
    CenaHeadless::Opcoes opcoes;
    opcoes.dataDir = dados.Path();
    {
      // This first start only writes the option to disk. Its own push start-up has already seen
      // the old value, so the check needs a second start.
      CenaHeadless cena(opcoes);
      ASSERT_TRUE(cena.Ok()) << cena.Error();
      cena.Frames(2);
      PlayerInfo::GetInstance()->GetOpcoes().notificacoes = caso.notificacoes;
      SaveGameManager::Salvar(PlayerInfo::GetInstance());
    }
    CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // The device would subscribe by default; the stored option says otherwise or agrees.
    MenuPronto(cena);
    // Gives the registration time to finish, because the device counts as subscribed only after
    // that.
    cena.Seconds(2);
    const engine::LocalPush& push = SdkDe(cena).PushSim();
    // The wish and the outcome are checked apart: the menu must ask for the stored choice, and the
    // finished registration must then agree with it.
    EXPECT_EQ(push.WantsSubscription(), caso.inscrito);
    EXPECT_EQ(push.IsSubscribed(), caso.inscrito);
  }
}

}  // namespace
}  // namespace game
