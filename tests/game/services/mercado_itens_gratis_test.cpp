// The free-items panel in the real scene headless: which offers show their button, a video that
// loads while the panel is open, the grants (watched, skipped, failed, late or repeated callbacks),
// the development substitute, the captions, and no listener left on the policy.

#include "game/services/mercado_itens_gratis.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/menu/menu_manager.h"
#include "game/menu/popup_entrega_item.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "game/services/anuncios_helper.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"

namespace game {
namespace {

using testsupport::CenaHeadless;
using testsupport::ComPolitica;
using testsupport::Sdk;

constexpr const char* kOfertasItensGratis = "Jogo/Canvas/telaMenu/panelItensGratis/cartao/ofertas/";

// Goes through the menu's reference to the panel, so it also finds the component while the panel
// is closed. Gives null when the menu, the panel or the component is missing.
MercadoItensGratis* MercadoDaCena() {
  MenuManager* menu = MenuManager::GetInstance();
  engine::Node* painel = menu ? menu->panelItensGratis.Get() : nullptr;
  return painel ? painel->GetComponent<MercadoItensGratis>() : nullptr;
}

std::string EstadoDaOferta(const engine::Ref<engine::Button>& bt, const engine::Ref<engine::Node>& nota) {
  // Looks at each node's own switch, not at the whole chain of parents, so the answer is the same
  // whether the panel is open or closed.
  const bool botao = bt && bt->GetNode().ActiveSelf();
  const bool mostraNota = nota && nota->ActiveSelf();
  // A button and its note should not show together. "both" has its own word so that such a state
  // appears plainly in a failed comparison instead of passing for one of the two.
  return botao && mostraNota ? "both" : botao ? "button" : mostraNota ? "note" : "none";
}

// "yarn:button bones:note grapes:note", as a player reads the three offers left to right.
std::string EstadoDasOfertas() {
  const MercadoItensGratis* m = MercadoDaCena();
  if (!m) return "no panel";
  return "yarn:" + EstadoDaOferta(m->btVerAdsNovelos, m->lbNaoDisponivelNovelos) +
         " bones:" + EstadoDaOferta(m->btVerAdsOssos, m->lbNaoDisponivelOssos) +
         " grapes:" + EstadoDaOferta(m->btVerAdsUvas, m->lbNaoDisponivelUvas);
}

// The menu's own requests at its start find no fill; then only `tipos` load.
void CarregarSomenteItensGratis(CenaHeadless& cena, std::initializer_list<TipoAnuncioRewarded> tipos) {
  // The requests made at the start must be answered while the fill rate is still 0. With a latency
  // of 0.05 s, the two frames and 0.2 s are enough; a request still open when the rate goes to 1
  // could load an offer the test wants empty.
  engine::LocalAds& sdk = Sdk(cena);
  sdk.settings.fillRate = 0;
  sdk.settings.loadLatency = 0.05f;
  cena.Frames(2);
  cena.Seconds(0.2f);
  sdk.settings.fillRate = 1;
  // There is no instance when the policy is off, and then nothing is requested.
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
    for (TipoAnuncioRewarded t : tipos) ads->RequestRewarded(t);
  // Four times the latency, so the requested videos are loaded on return. The settings stay at
  // full fill and 0.05 s for the rest of the test.
  cena.Seconds(0.2f);
}

// A failed assert in here marks the test as failed but returns only from this helper; the caller
// goes on with its next line.
void AbrirPainelItensGratis(CenaHeadless& cena) {
  MenuManager* menu = MenuManager::GetInstance();
  ASSERT_NE(menu, nullptr);
  // The intro's fade lies over the menu until it ends; the player opens the panel after it.
  for (int i = 0; i < 600 && menu->IntroEmCurso(); ++i) cena.Frames(1);
  // The wait above is capped at 600 frames, so an intro that never ends fails here instead of
  // hanging the test.
  ASSERT_FALSE(menu->IntroEmCurso());
  menu->AbrirItensGratis();
  cena.Frames(1);
  ASSERT_TRUE(MercadoDaCena() && MercadoDaCena()->GetNode().ActiveInHierarchy());
}

// Records the reply when the click fails and also returns the result, so that a caller can stop
// with ASSERT_TRUE when the rest makes no sense without the press.
bool CliqueOk(CenaHeadless& cena, const std::string& caminho) {
  const std::string resposta = cena.Run("click " + caminho);
  EXPECT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << caminho << ": " << resposta;
  return resposta.rfind("{\"ok\":true", 0) == 0;
}

// The stock of a species as the stored record on disk has it; -1 when it has none.
int EstoqueGravado(const CenaHeadless& cena, TipoAnimal especie) {
  const auto prefs =
      nlohmann::json::parse(testsupport::ReadFile(cena.DataDir() + "/prefs.json"), nullptr, false);
  // The parse above is told not to throw: a missing or broken file gives a discarded value, which
  // is not an object and ends here as -1, the same as a profile that was never saved.
  if (!prefs.is_object() || !prefs.contains("saveNew")) return -1;
  // The record is itself JSON kept as a string inside the preferences, so it takes a second parse.
  const auto registro = nlohmann::json::parse(prefs["saveNew"].get<std::string>(), nullptr, false);
  if (!registro.is_object()) return -1;
  for (const auto& c : registro["coletaveisCollection"]["coletaveis"])
    if (c.value("tipo", -1) == static_cast<int>(especie)) return c.value("qtd", -1);
  return -1;
}

// Besides the button or note of each offer, this checks when the check routine runs: only while
// some offer still waits for its video. With all three offered there is nothing to look for, and
// with no policy there is nobody to ask.
TEST(MercadoItensGratis, EachOfferShowsItsButtonExactlyWhileItsVideoIsLoaded) {
  using T = TipoAnuncioRewarded;
  struct Caso {
    const char* nome;
    PoliticaAnuncios politica;
    std::initializer_list<T> carregados;
    const char* aoAbrir;
    bool verificando;  // the check routine still runs after the opening
  };
  const Caso casos[] = {
      {"only bones loaded",
       PoliticaAnuncios::SDK,
       {T::OSSOS_GRATIS},
       "yarn:note bones:button grapes:note",
       true},
      {"none loaded", PoliticaAnuncios::SDK, {}, "yarn:note bones:note grapes:note", true},
      {"all three loaded: nothing left to wait for",
       PoliticaAnuncios::SDK,
       {T::NOVELOS_GRATIS, T::OSSOS_GRATIS, T::UVAS_GRATIS},
       "yarn:button bones:button grapes:button",
       false},
      {"the development substitute offers all three",
       PoliticaAnuncios::PROXY,
       {},
       "yarn:button bones:button grapes:button",
       false},
      {"no policy: all notes, no routine",
       PoliticaAnuncios::OFF,
       {},
       "yarn:note bones:note grapes:note",
       false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComPolitica politica(caso.politica);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // Comes before the opening because the panel looks at the offers as it opens; the text
    // compared below is the result of that first look.
    CarregarSomenteItensGratis(cena, caso.carregados);
    AbrirPainelItensGratis(cena);
    EXPECT_EQ(EstadoDasOfertas(), caso.aoAbrir);
    EXPECT_EQ(MercadoDaCena()->RunningRoutines() > 0, caso.verificando);
  }
}

TEST(MercadoItensGratis, AVideoThatLoadsWhileThePanelShowsBringsItsButtonWithinASecond) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  CarregarSomenteItensGratis(cena, {TipoAnuncioRewarded::OSSOS_GRATIS});
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  AbrirPainelItensGratis(cena);
  EXPECT_EQ(EstadoDasOfertas(), "yarn:note bones:button grapes:note");
  // Grapes come 2.3 s after the opening: between two of the routine's looks, not on one.
  Sdk(cena).settings.loadLatency = 2.3f;
  ads->RequestRewarded(TipoAnuncioRewarded::UVAS_GRATIS);

  int quadros = 0;
  while (!ads->TemRewarded(TipoAnuncioRewarded::UVAS_GRATIS) && quadros < 600) {
    cena.Frames(1);
    ++quadros;
  }
  ASSERT_TRUE(ads->TemRewarded(TipoAnuncioRewarded::UVAS_GRATIS));
  // The video is ready but the note still stands: the panel learns of it at its next look, not
  // from the load itself.
  EXPECT_EQ(EstadoDasOfertas(), "yarn:note bones:button grapes:note");
  int ateOBotao = 0;
  while (EstadoDasOfertas() != "yarn:note bones:button grapes:button" && ateOBotao < 600) {
    cena.Frames(1);
    ++ateOBotao;
  }
  EXPECT_EQ(EstadoDasOfertas(), "yarn:note bones:button grapes:button");
  // With looks a second apart, a video ready at 2.3 s is found at about 3 s, some 0.7 s later. The
  // limit is a full second, the worst case, plus two frames for the rounding of the steps.
  EXPECT_LE(ateOBotao * cena.Dt(), 1.0f + 2 * cena.Dt());
  EXPECT_GT(MercadoDaCena()->RunningRoutines(), 0);  // yarn is still awaited

  // Closed, the panel stops looking; opened again it looks at once.
  MenuManager::GetInstance()->FecharItensGratis();
  cena.Frames(1);
  EXPECT_EQ(MercadoDaCena()->RunningRoutines(), 0);
  ads->RequestRewarded(TipoAnuncioRewarded::NOVELOS_GRATIS);
  // The latency is still 2.3 s, so the yarn video finishes loading while the panel is closed.
  cena.Seconds(2.5f);
  AbrirPainelItensGratis(cena);
  EXPECT_EQ(EstadoDasOfertas(), "yarn:button bones:button grapes:button");
  // All three offers have their video now, so the opening look settles everything and no routine
  // is started.
  EXPECT_EQ(MercadoDaCena()->RunningRoutines(), 0);
}

// Each case presses one offer's button and follows the video to its end, then compares the stock
// in memory, the stock on disk and the popup. A refused reward must leave all three as they were.
TEST(MercadoItensGratis, AVideoWatchedToTheEndGivesTenOfItsCollectibleSavedAndAnnounced) {
  struct Caso {
    const char* nome;
    const char* oferta;  // the offer's node and button suffix
    // A pointer to member, not a button: each case builds a new scene, so the button can only be
    // picked once that scene's panel exists.
    engine::Ref<engine::Button> MercadoItensGratis::*botao;
    TipoAnimal especie;
    std::function<void(CenaHeadless&)> ajustar;       // the SDK's settings, before the press
    std::function<void(CenaHeadless&)> duranteVideo;  // what the player does while it plays
    int ganho;
  };
  auto nada = [](CenaHeadless&) {};
  // One second is before the show's normal end, so the video closes without having earned its
  // reward.
  auto fecharCedo = [](CenaHeadless& cena) {
    cena.Seconds(1);
    CliqueOk(cena, "AnuncioSimulado/btFechar");
  };
  // The repeated callbacks must still give 10, not 30: the first one settles the grant and the
  // others find nothing to take. The late reward is the opposite risk, a close that arrives before
  // the reward and must not be taken for a refusal.
  const Caso casos[] = {
      {"yarn watched to the end", "Novelos", &MercadoItensGratis::btVerAdsNovelos, TipoAnimal::GATO, nada,
       nada, 10},
      {"bones watched to the end", "Ossos", &MercadoItensGratis::btVerAdsOssos, TipoAnimal::CAO, nada, nada,
       10},
      {"grapes watched to the end", "Uvas", &MercadoItensGratis::btVerAdsUvas, TipoAnimal::RAPOSA, nada, nada,
       10},
      {"yarn closed early", "Novelos", &MercadoItensGratis::btVerAdsNovelos, TipoAnimal::GATO, nada,
       fecharCedo, 0},
      {"yarn skipped by the player", "Novelos", &MercadoItensGratis::btVerAdsNovelos, TipoAnimal::GATO,
       [](CenaHeadless& cena) { Sdk(cena).settings.userSkipsRewarded = true; }, nada, 0},
      {"yarn fails to show", "Novelos", &MercadoItensGratis::btVerAdsNovelos, TipoAnimal::GATO,
       [](CenaHeadless& cena) { Sdk(cena).settings.failNextShows = 1; }, nada, 0},
      {"every callback three times: one grant", "Novelos", &MercadoItensGratis::btVerAdsNovelos,
       TipoAnimal::GATO, [](CenaHeadless& cena) { Sdk(cena).settings.callbackRepeats = 3; }, nada, 10},
      {"the reward a frame after the close still counts", "Novelos", &MercadoItensGratis::btVerAdsNovelos,
       TipoAnimal::GATO, [](CenaHeadless& cena) { Sdk(cena).settings.rewardAfterClose = true; }, nada, 10},
      {"the panel closed before the video's close comes", "Novelos", &MercadoItensGratis::btVerAdsNovelos,
       TipoAnimal::GATO, [](CenaHeadless& cena) { Sdk(cena).settings.rewardAfterClose = true; },
       [](CenaHeadless& cena) {
         // The video leaves the screen; its reward is a frame late, the panel is closed at once.
         while (Sdk(cena).IsShowing()) cena.Frames(1);
         // The video is off the screen but the panel has not had its answer yet. Closing it now
         // must not cost the player the reward: the inactive panel keeps listening and still
         // grants the 10.
         ASSERT_TRUE(MercadoDaCena()->Ouvindo());
         MenuManager::GetInstance()->FecharItensGratis();
         cena.Frames(1);
         EXPECT_FALSE(MercadoDaCena()->GetNode().ActiveInHierarchy());
       },
       10},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CarregarSomenteItensGratis(cena, {TipoAnuncioRewarded::NOVELOS_GRATIS, TipoAnuncioRewarded::OSSOS_GRATIS,
                                      TipoAnuncioRewarded::UVAS_GRATIS});
    PlayerInfo* pi = PlayerInfo::GetInstance();
    // Three starting points: what the player holds, what was collected in total, and what is on
    // disk, which may still be -1 when nothing was saved.
    const int antes = pi->ObterQtdColetavel(caso.especie);
    const int coletadoAntes = pi->ObterQtdTotalColetavel(caso.especie);
    const int gravadoAntes = EstoqueGravado(cena, caso.especie);
    AbrirPainelItensGratis(cena);
    // Set before the press, since the show that the press starts is the one that has to obey it.
    caso.ajustar(cena);

    const std::string oferta = std::string(kOfertasItensGratis) + "oferta" + caso.oferta;
    ASSERT_TRUE(CliqueOk(cena, oferta + "/btVerAds" + caso.oferta));
    // Checked before any frame passes: the button goes at the press itself, so a second press
    // cannot ask for the same video.
    EXPECT_FALSE((MercadoDaCena()->*caso.botao)->GetNode().ActiveSelf());  // hidden by the press
    caso.duranteVideo(cena);
    // Long enough for the slowest case: the whole show, then the two waits the policy allows for a
    // missing screen and a late reward, and half a second over. Built from the policy's own
    // constants, so it follows them when they change.
    cena.Seconds(Sdk(cena).settings.showDuration + AnunciosHelper::kSegundosSemTela +
                 AnunciosHelper::kSegundosRecompensaTardia + 0.5f);

    EXPECT_EQ(pi->ObterQtdColetavel(caso.especie), antes + caso.ganho);
    EXPECT_EQ(pi->ObterQtdTotalColetavel(caso.especie), coletadoAntes);  // not counted as collected
    EXPECT_FALSE(AnunciosHelper::GetInstance()->temRecompensa);
    // Whatever the outcome, the panel has stopped listening; a listener left here would take the
    // close of a later video for its own.
    EXPECT_FALSE(MercadoDaCena()->Ouvindo());
    PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
    ASSERT_NE(popup, nullptr);
    if (caso.ganho > 0) {
      // Compared with the stock in memory, not with the earlier value on disk. With nothing saved
      // that value is -1, and -1 + 10 would expect 9 where the file rightly holds 10.
      EXPECT_EQ(EstoqueGravado(cena, caso.especie), antes + caso.ganho);
      EXPECT_TRUE(popup->Mostrando());
      EXPECT_EQ(popup->IconeMostrado(), static_cast<int>(caso.especie));
      EXPECT_EQ(popup->lbQantidade->Text(), "10");
    } else {
      // With no grant nothing of this species is written, so even the -1 of an empty record must
      // stay.
      EXPECT_EQ(EstoqueGravado(cena, caso.especie), gravadoAntes);
      EXPECT_FALSE(popup->Mostrando());
    }
  }
}

// A used offer goes through two states: right after the video it shows neither button nor note,
// and the next opening, which looks again, puts up the note because the video is spent.
TEST(MercadoItensGratis, AUsedOfferStaysHiddenUntilANewVideoLoads) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  CarregarSomenteItensGratis(cena, {TipoAnuncioRewarded::NOVELOS_GRATIS, TipoAnuncioRewarded::OSSOS_GRATIS,
                                    TipoAnuncioRewarded::UVAS_GRATIS});
  AbrirPainelItensGratis(cena);
  ASSERT_TRUE(CliqueOk(cena, std::string(kOfertasItensGratis) + "ofertaNovelos/btVerAdsNovelos"));
  // The grant and its popup must be there half a second after the show, without the longer waits
  // kept for late rewards.
  cena.Seconds(Sdk(cena).settings.showDuration + 0.5f);
  ASSERT_TRUE(PopupEntregaItem::GetInstance()->Mostrando());
  EXPECT_EQ(EstadoDasOfertas(), "yarn:none bones:button grapes:button");  // just used
  PopupEntregaItem::GetInstance()->Fechar();
  MenuManager::GetInstance()->FecharItensGratis();
  AbrirPainelItensGratis(cena);
  EXPECT_EQ(EstadoDasOfertas(), "yarn:note bones:button grapes:button");
}

// The substitute says that every reward is there to take, yet a press gives nothing: the panel
// grants on the policy's close event, and the substitute raises none.
TEST(MercadoItensGratis, WithTheSubstituteEveryButtonShowsAndAPressGrantsNothing) {
  ComPolitica politica(PoliticaAnuncios::PROXY);
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  PlayerInfo* pi = PlayerInfo::GetInstance();
  const TipoAnimal especies[] = {TipoAnimal::GATO, TipoAnimal::CAO, TipoAnimal::RAPOSA};
  int antes[3];
  for (int i = 0; i < 3; ++i) antes[i] = pi->ObterQtdColetavel(especies[i]);
  AbrirPainelItensGratis(cena);
  EXPECT_EQ(EstadoDasOfertas(), "yarn:button bones:button grapes:button");
  for (const char* oferta : {"Novelos", "Ossos", "Uvas"})
    ASSERT_TRUE(CliqueOk(cena, std::string(kOfertasItensGratis) + "oferta" + oferta + "/btVerAds" + oferta));
  cena.Seconds(5);
  // Each press hid its button, and with no close nothing brought up a note, so the offers stay
  // empty while the panel is open.
  EXPECT_EQ(EstadoDasOfertas(), "yarn:none bones:none grapes:none");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pi->ObterQtdColetavel(especies[i]), antes[i]);
  EXPECT_FALSE(PopupEntregaItem::GetInstance()->Mostrando());
}

// The policy survives a scene load and the panel does not, so the panel has to take its listener
// off when it is destroyed. The reload comes while the listener is still in place, in one case
// during the video and in the other with no close to expect.
TEST(MercadoItensGratis, NoListenerOutlivesThePanel) {
  struct Caso {
    const char* nome;
    PoliticaAnuncios politica;  // the substitute never raises a close: the listeners would stay for good
  };
  const Caso casos[] = {{"reloaded while the video plays", PoliticaAnuncios::SDK},
                        {"reloaded after pressing with the substitute", PoliticaAnuncios::PROXY}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComPolitica politica(caso.politica);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    CarregarSomenteItensGratis(cena, {TipoAnuncioRewarded::NOVELOS_GRATIS});
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    // Others may listen to the same event, so the test compares with the count before the press
    // and not with zero.
    const size_t ouvintesAntes = ads->AoFecharRewarded.Count();
    AbrirPainelItensGratis(cena);
    ASSERT_TRUE(CliqueOk(cena, std::string(kOfertasItensGratis) + "ofertaNovelos/btVerAdsNovelos"));
    EXPECT_EQ(ads->AoFecharRewarded.Count(), ouvintesAntes + 1);
    cena.World().LoadScene(GameManager::kCenaJogo);
    cena.Frames(2);
    ASSERT_EQ(AnunciosHelper::GetInstance(), ads);  // the policy outlives the scene
    // The destroyed panel removed its own listener and no other; the new scene's panel has not
    // added one, as it listens only from a press on.
    EXPECT_EQ(ads->AoFecharRewarded.Count(), ouvintesAntes);
    // A listener left behind would be called on a destroyed panel when the video closes, and the
    // failure would show up here.
    cena.Seconds(5);  // the video, if any, ends with nobody to hear it
  }
}

// The amount in the caption and the amount granted come from one constant, kQtdPorAnuncio,
// whatever the layout holds. The expected texts spell out its 10 and have to change with it.
TEST(MercadoItensGratis, TheCaptionsPrintTheAmountAVideoGrants) {
  struct Caso {
    const char* idioma;
    const char* novelos;
    const char* ossos;
    const char* uvas;
  };
  const Caso casos[] = {{"en", "10 Balls of wool", "10 Bones", "10 Grapes"},
                        {"pt", "10 Novelos", "10 Ossos", "10 Uvas"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.idioma);
    CenaHeadless::Opcoes opcoes;
    opcoes.language = caso.idioma;
    CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    // A layout that prints other amounts than the grant: the grant wins.
    MercadoItensGratis* m = MercadoDaCena();
    ASSERT_NE(m, nullptr);
    // Below the grant, zero and above it: the opening must overwrite all of them. They are set
    // before the panel opens because that is when the amounts are put right and the captions
    // written.
    m->qtdNovelos = 5;
    m->qtdOssos = 0;
    m->qtdUvas = 99;
    cena.Run("get log");
    AbrirPainelItensGratis(cena);
    EXPECT_EQ(m->lbNovelos->Text(), caso.novelos);
    EXPECT_EQ(m->lbOssos->Text(), caso.ossos);
    EXPECT_EQ(m->lbUvas->Text(), caso.uvas);
    EXPECT_EQ(m->qtdNovelos, MercadoItensGratis::kQtdPorAnuncio);
    // The correction is not silent: the log names the field and the value that was replaced, so
    // that the layout can be put right.
    EXPECT_NE(cena.Run("get log").find("the layout's qtdUvas 99 is not what a video grants"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace game
