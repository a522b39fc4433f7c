// The options screen in the real scene headless: the language arrows, the switches applied at once
// and kept only when saved, set-up without the switches' handlers, the credits in every language,
// vibration with and without the screen, and the social flag a save writes.

#include "game/services/opcoes_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/resources.h"
#include "engine/render/font.h"
#include "engine/render/text_utf8.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/localization/textos.h"
#include "game/menu/menu_manager.h"
#include "game/progress/player_info.h"
#include "tests/game/support/cena_headless.h"

namespace opcoes_manager_test {

using game::Idiomas;
using game::MenuManager;
using game::OpcoesManager;
using game::PlayerInfo;
using testsupport::CenaHeadless;
using testsupport::Ok;
using testsupport::Rotulo;

// Both paths end in a slash so that a child's name can be appended directly. The same strings
// serve node look-ups and the click commands, so moving a panel in the scene means changing them
// here.
const std::string kPainel = "Jogo/Canvas/telaMenu/panelOpcoes/";
const std::string kCreditos = "Jogo/Canvas/telaMenu/panelCreditos/";

// Gives null when the path finds no node, so callers assert on the pointer before they use it.
engine::Toggle* Chave(CenaHeadless& cena, const char* linha, const char* nome) {
  engine::Node* n = cena.World().FindPathOrName(kPainel + linha + "/" + nome);
  return n ? n->GetComponent<engine::Toggle>() : nullptr;
}

float Volume(CenaHeadless& cena) { return cena.World().GetSystem<engine::AudioSystem>()->GlobalVolume(); }

// Handed out by reference, so a test that writes to its settings changes the very object the
// scene's Sdk system holds.
engine::LocalPush& Push(CenaHeadless& cena) { return cena.World().GetSystem<engine::Sdk>()->PushSim(); }

// The stored options, as the next start would read them; null when nothing was saved.
nlohmann::json OpcoesGuardadas(CenaHeadless& cena) {
  // The reply is JSON whose "value" is a string once something was saved, and that string is
  // itself JSON, hence the two parses. A missing key throws in at() and fails the test, so it
  // can't be mistaken for "nothing saved".
  const nlohmann::json resposta = nlohmann::json::parse(cena.Run("get prefs saveNew"));
  if (!resposta.at("value").is_string()) return nullptr;
  return nlohmann::json::parse(resposta.at("value").get<std::string>()).at("opcoes");
}

// The first frame with the stored options as given, then the options opened as the menu opens them.
void AbrirOpcoes(CenaHeadless& cena) {
  // The ASSERT macros need a function that returns void, and a failure leaves only this helper,
  // not the test that called it.
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // These are the scene's first frames, and they read the record. A test that wants other stored
  // options writes them through Guardadas after building the scene and before calling this.
  cena.Frames(2);
  ASSERT_NE(MenuManager::GetInstance(), nullptr);
  ASSERT_EQ(OpcoesManager::GetOpcoes(), nullptr) << "the screen comes with its panel";
  MenuManager::GetInstance()->AbrirTelaOpcoes();
  cena.Frames(1);
  ASSERT_NE(OpcoesManager::GetOpcoes(), nullptr);
}

// The live record in memory, writable through the reference. OpcoesGuardadas reads what was saved
// to the preferences instead, and the tests compare the two to tell a pending change from a saved
// one. It goes through PlayerInfo's instance, so a scene is built first.
game::Opcoes& Guardadas() { return PlayerInfo::GetInstance()->GetOpcoes(); }

// ---- the language selector -------------------------------------------------------------------------

TEST(OpcoesManagerIdioma, TheArrowsWrapAroundBetweenChineseAndEnglish) {
  struct Caso {
    Idiomas inicio;
    const char* seta;
    Idiomas fim;
    const char* nome;
    const char* legendaAudio;
  };
  // The first two rows cross the ends of the list, Chinese forward to English and English back to
  // Chinese. The last two step between neighbours inside it.
  const Caso casos[] = {
      {Idiomas::CHINES, "btIdiomaProximo", Idiomas::INGLES, "English", "Audio"},
      {Idiomas::INGLES, "btIdiomaAnterior", Idiomas::CHINES, "中文", "音讯"},
      {Idiomas::PORTUGUES, "btIdiomaProximo", Idiomas::ESPANHOL, "Español", "Audio"},
      {Idiomas::ALEMAO, "btIdiomaAnterior", Idiomas::FRANCES, "Français", "Audio"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // The record keeps the language as a plain int, so the enum is cast on the way in and again
    // when compared below.
    Guardadas().idioma = static_cast<int>(c.inicio);
    AbrirOpcoes(cena);
    ASSERT_EQ(game::Textos::GetIdiomaSeleiconado(), c.inicio);
    Ok(cena, "click " + kPainel + "idioma/" + c.seta);
    EXPECT_EQ(OpcoesManager::GetOpcoes()->idioma, c.fim);
    EXPECT_EQ(game::Textos::GetIdiomaSeleiconado(), c.fim);
    EXPECT_EQ(Rotulo(cena, kPainel + "idioma/lbIdiomaSelecionado"), c.nome);
    EXPECT_EQ(Rotulo(cena, kPainel + "linhaAudio/lbAudio"), c.legendaAudio) << "captions follow at once";
    EXPECT_EQ(Guardadas().idioma, static_cast<int>(c.inicio)) << "the record waits for the save";
  }
}

// ---- the switches: at once, and kept only when saved -----------------------------------------------

TEST(OpcoesManagerAudio, SoundOffIsSilentAtOnceAndStaysOffAfterARestartOnlyWhenSaved) {
  struct Caso {
    const char* saida;  // how the player leaves the screen; "" closes the game with it open
    // Global volume expected once a second scene has started on the same data folder.
    float volumeNaVolta;
    int audioGuardado;  // -1: nothing stored
  };
  // The first row leaves nothing stored, so the restart comes back at full volume. The other three
  // routes out of the screen each save, opening the credits included, so audio is stored as 0 and
  // the restart is silent.
  const Caso casos[] = {
      {"", 1.0f, -1},
      {"click btFecharOpcoes", 0.0f, 0},
      {"key Escape tap", 0.0f, 0},
      {"click btAbrirCreditos", 0.0f, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.saida);
    // Declared outside the inner block because both scenes use this folder. The first one is
    // destroyed at the end of that block, so the second can know of the change only through what
    // was saved.
    testsupport::TempDir dados;
    {
      CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
      AbrirOpcoes(cena);
      ASSERT_EQ(Volume(cena), 1.0f);
      Ok(cena, "click " + kPainel + "linhaAudio/tgAudio");
      EXPECT_EQ(Volume(cena), 0.0f) << "silent at once, before any save";
      EXPECT_FALSE(OpcoesManager::GetOpcoes()->audioOn);
      const std::string saida = c.saida;
      // The six characters of "click " are cut off and the panel's path put in, so "click
      // btFecharOpcoes" presses btFecharOpcoes under kPainel. The key command goes through as
      // written, and the empty string runs nothing.
      if (saida.rfind("click ", 0) == 0)
        Ok(cena, "click " + kPainel + saida.substr(6));
      else if (!saida.empty())
        Ok(cena, saida);
      const nlohmann::json guardadas = OpcoesGuardadas(cena);
      // A null result becomes -1, so "nothing stored" can be compared with the row like a stored
      // 0.
      EXPECT_EQ(guardadas.is_null() ? -1 : guardadas.at("audio").get<int>(), c.audioGuardado);
    }
    CenaHeadless depois(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    ASSERT_TRUE(depois.Ok()) << depois.Error();
    depois.Frames(2);
    EXPECT_EQ(Volume(depois), c.volumeNaVolta);
  }
}

TEST(OpcoesManagerNotificacoes, SwitchingOffUnsubscribesTheDeviceAtOnceBeforeAnySave) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // Shortened before the first frame, so that the waits of 0.3 and 0.2 seconds below are long
  // enough for the simulated answers to arrive.
  Push(cena).settings.latency = 0.05f;
  cena.Frames(2);
  // Initialises push only if the scene's own start has not, so the test holds either way.
  if (Push(cena).State() == engine::PushState::NOT_INITIALISED) Push(cena).Initialize("app-de-teste");
  cena.Seconds(0.3f);
  ASSERT_TRUE(Push(cena).IsSubscribed());
  MenuManager::GetInstance()->AbrirTelaOpcoes();
  cena.Frames(1);

  Ok(cena, "click " + kPainel + "linhaNotificacoes/tgNotificacoes");
  // The wish changes with the request, while IsSubscribed follows once the delayed answer is in.
  // That is why this is checked before any further wait and the subscription itself after 0.2
  // seconds.
  EXPECT_FALSE(Push(cena).WantsSubscription()) << "asked in the click itself";
  cena.Seconds(0.2f);
  EXPECT_FALSE(Push(cena).IsSubscribed());
  EXPECT_EQ(Guardadas().notificacoes, 1) << "the record waits for the save";
  // Nothing stored and a stored 1 both show that the click saved nothing.
  EXPECT_TRUE(OpcoesGuardadas(cena).is_null() || OpcoesGuardadas(cena).at("notificacoes") == 1);

  Ok(cena, "click " + kPainel + "linhaNotificacoes/tgNotificacoes");
  cena.Seconds(0.2f);
  EXPECT_TRUE(Push(cena).IsSubscribed());
}

// Counts the switches' events; set-up must raise none.
struct Ouvinte {
  int vezes = 0;
  // The new value is ignored, so a flip in either direction adds one.
  void Mudou(bool) { ++vezes; }
};

TEST(OpcoesManagerSetup, SetsTheSwitchesFromTheRecordWithoutRaisingTheirEvents) {
  struct Caso {
    int audio, vibrar, notificacoes;
  };
  for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 0, 1}, Caso{0, 1, 0}}) {
    // Packs the three flags into one number for the trace: audio 1, vibrar 0, notificacoes 1 reads
    // 101. The getters are compared in the same form further down.
    SCOPED_TRACE(c.audio * 100 + c.vibrar * 10 + c.notificacoes);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Guardadas().audio = c.audio;
    Guardadas().vibrar = c.vibrar;
    Guardadas().notificacoes = c.notificacoes;
    cena.Frames(2);
    Ouvinte ouvinte;
    engine::Toggle* chaves[] = {Chave(cena, "linhaAudio", "tgAudio"), Chave(cena, "linhaVibrar", "tgVibrar"),
                                Chave(cena, "linhaNotificacoes", "tgNotificacoes")};
    // The listeners go on while the panel is still closed, so an event raised during set-up would
    // be counted.
    for (engine::Toggle* t : chaves) {
      ASSERT_NE(t, nullptr);
      t->onValueChanged.Add<&Ouvinte::Mudou>(&ouvinte);
    }
    // Drops what the first frames logged, so the push lines looked for below can come only from
    // opening the screen.
    engine::Log::ClearMemory();
    MenuManager::GetInstance()->AbrirTelaOpcoes();
    cena.Frames(1);

    EXPECT_EQ(ouvinte.vezes, 0);
    EXPECT_FALSE(engine::Log::Contains("push: subscribe") || engine::Log::Contains("push: unsubscribe"))
        << "no switch handler ran";
    // Shows that set-up really ran; without it, zero events could just mean that nothing happened.
    EXPECT_TRUE(engine::Log::Contains("OpcoesManager Setup"));
    EXPECT_EQ(chaves[0]->IsOn(), c.audio > 0);
    EXPECT_EQ(chaves[1]->IsOn(), c.vibrar > 0);
    EXPECT_EQ(chaves[2]->IsOn(), c.notificacoes > 0);
    const OpcoesManager* op = OpcoesManager::GetOpcoes();
    EXPECT_EQ(op->GetAudioOn() * 100 + op->GetVibrarOn() * 10 + op->GetNotificacoes(),
              c.audio * 100 + c.vibrar * 10 + c.notificacoes);
    EXPECT_EQ(Volume(cena), c.audio > 0 ? 1.0f : 0.0f);
    EXPECT_TRUE(OpcoesGuardadas(cena).is_null()) << "opening the screen saves nothing";

    Ok(cena, "click " + kPainel + "linhaVibrar/tgVibrar");
    // One listener hangs on all three switches, so a count of 1 also shows that the other two
    // stayed quiet.
    EXPECT_EQ(ouvinte.vezes, 1) << "a player's flip raises one event";
    EXPECT_EQ(op->vibrateOn, c.vibrar == 0);
  }
}

// ---- the credits -----------------------------------------------------------------------------------

struct Credito {
  Idiomas idioma;
  const char* asset;
  const char* trecho;
};
// The rows keep the order in which btIdiomaProximo steps, starting from English. The next test
// walks the table with one click per row and asserts the language each time, so a new language
// must go in at its place in that order.
const Credito kCreditosPorIdioma[] = {
    {Idiomas::INGLES, "Creditos/creditos_en", "Thank you for playing!"},
    {Idiomas::PORTUGUES, "Creditos/creditos_pt", "Obrigado por jogar!"},
    {Idiomas::ESPANHOL, "Creditos/creditos_es", "¡Gracias por jugar!"},
    {Idiomas::FRANCES, "Creditos/creditos_fr", "Merci d'avoir joué !"},
    {Idiomas::ALEMAO, "Creditos/creditos_de", "Danke fürs Spielen!"},
    {Idiomas::CHINES, "Creditos/creditos_zh", "感谢您的游玩！"},
};

TEST(OpcoesManagerCreditos, TheCreditsShowInEachOfTheSixLanguages) {
  CenaHeadless cena;
  AbrirOpcoes(cena);
  auto* platform = cena.World().GetSystem<engine::Platform>();
  for (const Credito& c : kCreditosPorIdioma) {
    SCOPED_TRACE(c.asset);
    ASSERT_EQ(OpcoesManager::GetOpcoes()->idioma, c.idioma);
    Ok(cena, "click " + kPainel + "btAbrirCreditos");
    const std::string mostrado = Rotulo(cena, kCreditos + "lbCreditos");
    EXPECT_NE(mostrado.find(c.trecho), std::string::npos) << mostrado;
    EXPECT_NE(mostrado.find("Paw Bolt"), std::string::npos) << mostrado;
    // Comparing with the file itself catches a text cut short in the middle, which the two
    // searches above could miss.
    std::string arquivo;
    ASSERT_TRUE(platform->resources.ReadText(c.asset, arquivo));
    EXPECT_EQ(mostrado + "\n", arquivo) << "the whole text, its last line break aside";
    Ok(cena, "click " + kCreditos + "btFecharCreditos");
    Ok(cena, "click " + kPainel + "idioma/btIdiomaProximo");
  }
  EXPECT_EQ(OpcoesManager::GetOpcoes()->idioma, Idiomas::INGLES) << "round the six and back";
}

TEST(OpcoesManagerCreditos, ALanguageOutsideTheTableKeepsTheTextLastShown) {
  CenaHeadless cena;
  AbrirOpcoes(cena);
  OpcoesManager* op = OpcoesManager::GetOpcoes();
  op->AtualizarTextoTelaCreditos();
  const std::string ingles = Rotulo(cena, kCreditos + "lbCreditos");
  ASSERT_NE(ingles.find("Thank you for playing!"), std::string::npos);
  // First case: a language with no credits text. The second, below, is a known language whose file
  // is missing, and that one must also log the name it failed to find.
  op->idioma = static_cast<Idiomas>(7);
  op->AtualizarTextoTelaCreditos();
  EXPECT_EQ(Rotulo(cena, kCreditos + "lbCreditos"), ingles);
  op->creditosPT = "Creditos/nao_existe";
  op->idioma = Idiomas::PORTUGUES;
  engine::Log::ClearMemory();
  op->AtualizarTextoTelaCreditos();
  EXPECT_EQ(Rotulo(cena, kCreditos + "lbCreditos"), ingles) << "a missing text keeps the last one";
  EXPECT_TRUE(engine::Log::Contains("Creditos/nao_existe"));
}

// Every character of every credits text has a glyph in the face the game draws with, so none shows
// as a missing box (Chinese included).
TEST(OpcoesManagerCreditos, EveryCharacterOfTheCreditsHasAGlyphInTheGamesFont) {
  std::string caminho;
  if (!engine::Font::FindSystemFont(caminho)) GTEST_SKIP() << "no font installed";
  engine::Font fonte;
  std::string erro;
  ASSERT_TRUE(fonte.Load(caminho, erro)) << erro;
  // Reads the assets directly, since this test needs no scene.
  engine::Resources recursos;
  recursos.SetRoot(PAWBOLT_ASSETS_DIR);
  for (const Credito& c : kCreditosPorIdioma) {
    SCOPED_TRACE(c.asset);
    std::string texto;
    ASSERT_TRUE(recursos.ReadText(c.asset, texto));
    // DecodeUtf8 moves pos past each character, so the loop has no step of its own.
    for (size_t pos = 0; pos < texto.size();) {
      const char32_t cp = engine::DecodeUtf8(texto, pos);
      ASSERT_NE(cp, engine::kReplacementChar);
      if (cp == U'\n' || cp == U' ') continue;
      // Index 0 is the font's missing-glyph box.
      EXPECT_NE(fonte.GlyphIndex(cp), 0)
          << "U+" << std::hex << static_cast<uint32_t>(cp) << " in " << caminho;
    }
  }
}

// ---- vibration -------------------------------------------------------------------------------------

TEST(OpcoesManagerVibrar, FollowsTheStoredFlagWithoutTheScreenAndTheSwitchWithIt) {
  struct Caso {
    int guardado;
    bool abrir;
    bool trocar;
    bool pode;
  };
  // A row that flips the switch also opens the screen, since the switch sits on it. In {1, true,
  // true, false} the record still says 1, but the click turned the screen's copy off, so
  // PodeVibrar answers false.
  const Caso casos[] = {
      {0, false, false, false},  // no screen yet: the stored choice, not "always on"
      {1, false, false, true},  {0, true, false, false},
      {1, true, true, false},  // switched off, not saved: the screen's copy rules
      {0, true, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.guardado << c.abrir << c.trocar);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Guardadas().vibrar = c.guardado;
    if (c.abrir)
      AbrirOpcoes(cena);
    else
      cena.Frames(2);
    if (c.trocar) Ok(cena, "click " + kPainel + "linhaVibrar/tgVibrar");
    EXPECT_EQ(OpcoesManager::PodeVibrar(), c.pode);
    EXPECT_EQ(Guardadas().vibrar, c.guardado);
  }
}

// ---- the social flag a save writes -----------------------------------------------------------------

TEST(OpcoesManagerSalvar, WritesTheProfilesSocialFlagNotTheOneReadAtSetUp) {
  struct Caso {
    bool inicio;
    bool depois;  // signed in or out while the screen was open
  };
  // In the first case the screen read true at set-up and the profile then turned false, so the
  // save must write 0; saving the screen's own copy would write 1. The last case, with no change,
  // checks that a save leaves the flag alone.
  for (const Caso& c : {Caso{true, false}, Caso{false, true}, Caso{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.inicio << " -> " << c.depois);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Guardadas().SetSocial(c.inicio);
    AbrirOpcoes(cena);
    cena.Seconds(1);  // the silent sign-in at start has answered
    ASSERT_EQ(OpcoesManager::GetOpcoes()->GetSocialOn(), c.inicio);
    Guardadas().SetSocial(c.depois);  // what sign-in and sign-out do
    // Flips another option as well, so the stored vibrar of 0 proves that this save took the
    // screen's changes along with the profile's flag.
    Ok(cena, "click " + kPainel + "linhaVibrar/tgVibrar");
    Ok(cena, "click " + kPainel + "btFecharOpcoes");
    const nlohmann::json guardadas = OpcoesGuardadas(cena);
    ASSERT_FALSE(guardadas.is_null());
    EXPECT_EQ(guardadas.at("social"), c.depois ? 1 : 0);
    EXPECT_EQ(guardadas.at("vibrar"), 0);
    // The save must not put the old flag back into the live record either.
    EXPECT_EQ(Guardadas().SocialOn(), c.depois);
  }
}

}  // namespace opcoes_manager_test
