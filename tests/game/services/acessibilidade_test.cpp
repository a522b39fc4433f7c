// The accessibility options in the real scene headless: each switch stored and back after a
// restart (an older save without them starts with all off), in effect at once, set-up without the
// handlers; reduced motion cuts the intro, the flights and the sway; larger text and high contrast
// change the canvas's look and put it back.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/text_utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/localization/textos.h"
#include "game/menu/menu_manager.h"
#include "game/progress/player_info.h"
#include "game/run/camera_manager.h"
#include "game/run/game_manager.h"
#include "game/services/acessibilidade.h"
#include "game/services/acessibilidade_manager.h"
#include "tests/game/support/cena_headless.h"
#include "tests/support/test_support.h"

namespace acessibilidade_test {

using game::Acessibilidade;
using game::PlayerInfo;
using testsupport::CenaHeadless;
using testsupport::Ok;

// These tests open the accessibility panel by clicks, as a player would, and flip its three
// switches. A switch changes the options record held by PlayerInfo, the static readers of
// Acessibilidade report it, and the panel saves it when it closes after a change. The motion tests
// skip the panel and write the record before the first frame, then compare a scene with reduced
// motion against one without. The look tests note sizes and colours, switch an option on and off,
// and expect the first values back. This path ends in a slash so that a switch's path can be
// appended.
const std::string kPainel = "Jogo/Canvas/telaMenu/panelOpcoes/panelAcessibilidade/";

engine::Node* No(CenaHeadless& cena, const std::string& caminho) {
  return cena.World().FindPathOrName(caminho);
}

// Takes a path below the panel and gives null when the node is missing or is not a toggle.
engine::Toggle* Chave(CenaHeadless& cena, const std::string& caminho) {
  engine::Node* n = No(cena, kPainel + caminho);
  return n ? n->GetComponent<engine::Toggle>() : nullptr;
}

// The options, then the accessibility panel over them, as a player opens them.
void AbrirPainel(CenaHeadless& cena) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Seconds(4);  // past the intro
  Ok(cena, "click btAbrirOpcoes");
  Ok(cena, "click btAbrirAcessibilidade");
  ASSERT_NE(No(cena, kPainel), nullptr);
  ASSERT_TRUE(No(cena, kPainel)->ActiveInHierarchy());
}

// Reads the options from the stored save, not from the live record. With nothing saved yet "value"
// is not a string, and the null returned lets a test tell "never saved" from "saved as off".
nlohmann::json OpcoesGuardadas(CenaHeadless& cena) {
  const nlohmann::json resposta = nlohmann::json::parse(cena.Run("get prefs saveNew"));
  if (!resposta.at("value").is_string()) return nullptr;
  return nlohmann::json::parse(resposta.at("value").get<std::string>()).at("opcoes");
}

// Ties together the three places where one option shows up: its toggle, its key in the save and
// the function the game reads it through. The tests loop over this table or index it, so the order
// of its rows matters.
struct Chaves {
  const char* chave;  // the toggle, under its row
  const char* campo;  // the record's key
  bool (*ligada)();
};
const Chaves kChaves[] = {
    {"linhaMovimento/tgMovimentoReduzido", "movimentoReduzido", &Acessibilidade::MovimentoReduzido},
    {"linhaContraste/tgAltoContraste", "altoContraste", &Acessibilidade::AltoContraste},
    {"linhaTexto/tgTextoAmpliado", "textoAmpliado", &Acessibilidade::TextoAmpliado},
};

// ---- stored ----------------------------------------------------------------------------------------

TEST(AcessibilidadeGuardada, EachSwitchIsInEffectAtOnceSavedOnLeavingAndBackAfterARestart) {
  // Each switch gets its own empty folder, so a value saved for one cannot leak into the next.
  for (const Chaves& c : kChaves) {
    SCOPED_TRACE(c.campo);
    // Declared outside the inner block so that the folder outlives the first scene. Closing that
    // block and opening a second scene on the same folder is the restart.
    testsupport::TempDir dados;
    {
      CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
      AbrirPainel(cena);
      ASSERT_NE(Chave(cena, c.chave), nullptr);
      EXPECT_FALSE(Chave(cena, c.chave)->IsOn());
      EXPECT_FALSE(c.ligada());
      Ok(cena, std::string("click ") + kPainel + c.chave);
      EXPECT_TRUE(c.ligada()) << "in effect at once";
      // The other two readers must stay off, which would show a switch wired to the wrong field.
      // Rows are told apart by address.
      for (const Chaves& outra : kChaves)
        if (&outra != &c) {
          EXPECT_FALSE(outra.ligada()) << outra.campo;
        }
      Ok(cena, "click btFecharAcessibilidade");
      const nlohmann::json guardadas = OpcoesGuardadas(cena);
      ASSERT_FALSE(guardadas.is_null()) << "saved when the panel hides";
      // The save stores the switch as the number 1, not as true.
      EXPECT_EQ(guardadas.at(c.campo), 1);
      // The options screen's own save keeps the switch.
      Ok(cena, "click btFecharOpcoes");
      // The options screen writes the same record again on closing, and that second save must
      // still contain the switch.
      EXPECT_EQ(OpcoesGuardadas(cena).at(c.campo), 1);
    }
    CenaHeadless depois(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    AbrirPainel(depois);
    // Both the reader and the visible toggle must come back on, since either could be restored
    // without the other.
    EXPECT_TRUE(c.ligada());
    EXPECT_TRUE(Chave(depois, c.chave)->IsOn());
  }
}

TEST(AcessibilidadeGuardada, ASaveFromBeforeTheSwitchesStartsWithAllOff) {
  testsupport::TempDir dados;
  // This save has the older options but none of the three accessibility keys. Its 77 coins serve
  // to prove that it was really loaded and not replaced by a fresh profile.
  const std::string antigo =
      R"({"opcoes":{"audio":1,"vibrar":1,"notificacoes":1,"idioma":0,"social":0},"moedas":77})";
  // The preferences file keeps the save as a string inside its own JSON, so the text is wrapped
  // and escaped by dump().
  testsupport::WriteFile(dados.File("prefs.json"), nlohmann::json{{"saveNew", antigo}}.dump());
  CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  ASSERT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), 77) << "the old save was read";
  for (const Chaves& c : kChaves) EXPECT_FALSE(c.ligada()) << c.campo;
}

TEST(AcessibilidadeSetup, TheSwitchesShowTheRecordWithoutRaisingTheirEvents) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  // A reference to the live record. Writing through it bypasses the toggles, so no handler runs
  // and nothing is marked as changed.
  game::Opcoes& o = PlayerInfo::GetInstance()->GetOpcoes();
  o.movimentoReduzido = 1;
  o.textoAmpliado = 1;
  AbrirPainel(cena);
  auto* gestor = No(cena, kPainel)->GetComponent<game::AcessibilidadeManager>();
  ASSERT_NE(gestor, nullptr);
  // Changed while the panel is open, so the toggles are out of date until Setup runs. It has to
  // turn contrast on and text off while leaving motion on.
  o.altoContraste = 1;
  o.textoAmpliado = 0;
  gestor->Setup();
  EXPECT_TRUE(Chave(cena, kChaves[0].chave)->IsOn());
  EXPECT_TRUE(Chave(cena, kChaves[1].chave)->IsOn());
  EXPECT_FALSE(Chave(cena, kChaves[2].chave)->IsOn());
  Ok(cena, "click btFecharAcessibilidade");
  // A handler would have marked a change, and the panel saves on hiding after one.
  EXPECT_TRUE(OpcoesGuardadas(cena).is_null()) << "nothing changed, nothing saved";
  // A text handler fired by Setup could have written the record back, so its value is checked as
  // well.
  EXPECT_EQ(o.textoAmpliado, 0);
}

// ---- reduced motion --------------------------------------------------------------------------------

// The record as given before the first frame, as a loaded save has it.
void ComMovimento(CenaHeadless& cena, bool reduzido) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  PlayerInfo::GetInstance()->GetOpcoes().movimentoReduzido = reduzido ? 1 : 0;
}

struct CasoMovimento {
  bool reduzido;
};
const CasoMovimento kMovimento[] = {{false}, {true}};

// Looks at the third frame, when a normal intro is still running. With reduced motion it must
// already be over, the fade hidden and the logo under the main menu's panel.
TEST(AcessibilidadeMovimento, TheIntroShowsItsEndAtOnceOnlyWithReducedMotion) {
  for (const CasoMovimento& c : kMovimento) {
    SCOPED_TRACE(c.reduzido);
    CenaHeadless cena;
    ComMovimento(cena, c.reduzido);
    cena.Frames(3);
    game::MenuManager* menu = game::MenuManager::GetInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->IntroEmCurso(), !c.reduzido);
    EXPECT_EQ(menu->fadeEntrada->GetNode().ActiveInHierarchy(), !c.reduzido);
    engine::Node& logo = menu->logo->GetNode();
    EXPECT_EQ(logo.Parent() == menu->panelMenuPrincipal.Get(), c.reduzido) << "the logo's place at the end";
  }
}

TEST(AcessibilidadeMovimento, TheRunStartsWithACutInsteadOfTheCameraFlight) {
  // Indexed by the case's bool: 0 holds the frames with the flight, 1 those with the cut.
  int quadros[2] = {0, 0};
  for (const CasoMovimento& c : kMovimento) {
    SCOPED_TRACE(c.reduzido);
    CenaHeadless cena;
    ComMovimento(cena, c.reduzido);
    cena.Seconds(4);
    Ok(cena, "click btJogar");
    Ok(cena, "click btJogarCenario");
    // The command runs frames until the condition holds and reports how many it took. That count
    // is what the two cases are compared by.
    const nlohmann::json r = nlohmann::json::parse(cena.Run("until GameManager.inicializado == true 20"));
    ASSERT_TRUE(r.at("ok").get<bool>()) << r.dump();
    quadros[c.reduzido] = r.at("frames").get<int>();
  }
  // The flight takes about a second; the cut only the street's frames before it.
  EXPECT_GT(quadros[0], 40);
  // The lead is relative because both runs include the same street set-up. If the flight took 80
  // frames, the cut would have to take fewer than 50.
  EXPECT_LT(quadros[1], quadros[0] - 30);
}

TEST(AcessibilidadeMovimento, TheSelectionCameraCutsThereAndDoesNotSway) {
  for (const CasoMovimento& c : kMovimento) {
    SCOPED_TRACE(c.reduzido);
    CenaHeadless cena;
    ComMovimento(cena, c.reduzido);
    cena.Seconds(4);
    Ok(cena, "click btAbrirPersonagens");
    game::MenuManager* menu = game::MenuManager::GetInstance();
    int voo = 0;
    // The limit of 600 frames ends the loop even if the camera never arrives.
    while (menu->CameraEmVoo() && voo < 600) {
      cena.Frames(1);
      ++voo;
    }
    if (c.reduzido) {
      EXPECT_LE(voo, 3) << "a cut";
    } else {
      EXPECT_GT(voo, 20) << "a flight";
    }
    // Gives the sway two seconds to turn the pivot away from rest, so the rotation check below can
    // tell the two cases apart.
    cena.Seconds(2);
    engine::ClipPlayer* balanco = menu->animCameraSelecPersonagem.Get();
    ASSERT_NE(balanco, nullptr);
    EXPECT_EQ(balanco->IsPlaying(), !c.reduzido);
    // (1, 0, 0, 0) is the identity rotation. The comparison is exact: with reduced motion the
    // pivot must not have turned at all.
    const engine::Quat r = balanco->GetNode().Rotation();
    EXPECT_EQ(r == engine::Quat(1, 0, 0, 0), c.reduzido) << "the pivot at rest";
  }
}

TEST(AcessibilidadeMovimento, TheRunCameraStaysBehindTheStreetsMiddleWhileTheAnimalSteers) {
  for (const CasoMovimento& c : kMovimento) {
    SCOPED_TRACE(c.reduzido);
    CenaHeadless cena;
    ComMovimento(cena, c.reduzido);
    cena.Seconds(4);
    Ok(cena, "click btJogar");
    Ok(cena, "click btJogarCenario");
    Ok(cena, "until GameManager.inicializado == true 20");
    // The key is pressed and not released, so the animal keeps steering left for the whole wait.
    Ok(cena, "key Left down");
    cena.Seconds(1.5f);
    const game::CameraManager* camera = game::CameraManager::GetInstance();
    ASSERT_NE(camera, nullptr);
    const float x = camera->GetNode().Position().x;
    if (c.reduzido) {
      // Exactly zero, not nearly: with reduced motion the camera must not follow sideways at all.
      // In the other case left is negative x.
      EXPECT_EQ(x, 0.0f);
    } else {
      EXPECT_LT(x, -0.05f) << "the camera slides with the animal";
    }
  }
}

// ---- the canvas's look -----------------------------------------------------------------------------

int Tamanho(CenaHeadless& cena, const std::string& caminho) {
  // A missing label gives -1, which is no valid size, so a wrong path fails the comparison.
  engine::Node* n = No(cena, caminho);
  const auto* lb = n ? n->GetComponent<engine::Label>() : nullptr;
  return lb ? lb->fontSize : -1;
}

engine::Color Cor(CenaHeadless& cena, const std::string& caminho) {
  engine::Node* n = No(cena, caminho);
  const auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
  return img ? img->color : engine::Color{-1, -1, -1, -1};
}

// A line that does not wrap grows only as far as its box allows.
TEST(AcessibilidadeAparencia, LargerTextScalesEveryLabelAtOnceAndPutsItBack) {
  // A label's path and its normal size. The rows include labels that are hidden while the menu is
  // open, because the option has to reach those too.
  struct Rotulo {
    const char* caminho;
    int base;
  };
  const Rotulo rotulos[] = {
      {"Jogo/Canvas/telaMenu/panelOpcoes/lbTitulo", 72},
      {"Jogo/Canvas/hud/hudInGame/painelStatus/fundoDistancia/lbDistancia", 64},  // hidden in the menu
      {"Jogo/Canvas/painelSaldos/fundoMoedas/lbMoedas", 60},
      {"Jogo/Canvas/hud/hudInGame/controles/labelsInstrutivos/lbInstrucaoPular", 50},
  };
  CenaHeadless cena;
  AbrirPainel(cena);
  for (const Rotulo& r : rotulos) EXPECT_EQ(Tamanho(cena, r.caminho), r.base) << r.caminho;
  for (int vez = 0; vez < 2; ++vez) {  // on and off twice: no drift
    Ok(cena, "click " + kPainel + "linhaTexto/tgTextoAmpliado");
    // The factor is 1.25, rounded to the nearest whole size with halves going up: 72 becomes 90,
    // 64 becomes 80, and 50 becomes 63 from 62.5.
    for (const Rotulo& r : rotulos)
      EXPECT_EQ(Tamanho(cena, r.caminho), std::lround(r.base * 1.25)) << r.caminho;
    EXPECT_EQ(Tamanho(cena, "Jogo/Canvas/telaMenu/panelMenuPrincipal/logo/lbNome"), 152)
        << "the logo's name fills its plate and stays";
    Ok(cena, "click " + kPainel + "linhaTexto/tgTextoAmpliado");
    for (const Rotulo& r : rotulos) EXPECT_EQ(Tamanho(cena, r.caminho), r.base) << r.caminho;
  }
}

TEST(AcessibilidadeAparencia, HighContrastMakesTheHudsPlatesOpaqueAndItsFramesSolid) {
  // A negative alpha marks a part whose whole colour must stay the same. The others must reach the
  // given alpha: 0.94 for the plates, 1 for the frames.
  struct Parte {
    const char* caminho;
    float alfaContraste;  // the original's alpha when it keeps its colour
  };
  const Parte partes[] = {
      {"Jogo/Canvas/painelSaldos/fundoMoedas/fundo", 0.94f},
      {"Jogo/Canvas/painelSaldos/fundoMoedas", 1.0f},  // the frame
      {"Jogo/Canvas/hud/hudInGame/painelStatus/fundoDistancia/fundo", 0.94f},
      {"Jogo/Canvas/hud/hudInGame/painelStatus/painelEstamina/trilha", 0.94f},
      {"Jogo/Canvas/hud/hudInGame/painelStatus/painelEstamina/trilha/barraEstamina",
       -1},                                                                          // a bar keeps its look
      {"Jogo/Canvas/hud/hudInGame/painelStatus/painelEstamina/trilha/reflexo", -1},  // so does its sheen
      {"Jogo/Canvas/hud/hudInGame/btPausa", 1.0f},
  };
  CenaHeadless cena;
  AbrirPainel(cena);
  engine::Color antes[std::size(partes)];
  // All colours are read before the switch is touched, since they are the reference both for the
  // change and for the way back.
  for (size_t i = 0; i < std::size(partes); ++i) antes[i] = Cor(cena, partes[i].caminho);
  Ok(cena, "click " + kPainel + "linhaContraste/tgAltoContraste");
  for (size_t i = 0; i < std::size(partes); ++i) {
    SCOPED_TRACE(partes[i].caminho);
    const engine::Color agora = Cor(cena, partes[i].caminho);
    if (partes[i].alfaContraste < 0) {
      EXPECT_EQ(agora, antes[i]);
    } else {
      // The part must have been more transparent before, otherwise reaching the target alpha would
      // not show that the option did anything.
      EXPECT_LT(antes[i].a, partes[i].alfaContraste);
      EXPECT_FLOAT_EQ(agora.a, partes[i].alfaContraste);
    }
  }
  // Switching off must restore the complete colour, not only the alpha.
  Ok(cena, "click " + kPainel + "linhaContraste/tgAltoContraste");
  for (size_t i = 0; i < std::size(partes); ++i)
    EXPECT_EQ(Cor(cena, partes[i].caminho), antes[i]) << partes[i].caminho;
}

// Every character of the panel's texts, in every language, has a glyph in the game's face.
TEST(AcessibilidadeTextos, ThePanelsTextsExistInEveryLanguageWithTheirGlyphs) {
  std::string caminho;
  // The glyph check depends on a font being found on the machine. Without one the test still
  // checks that each text exists and skips only the glyphs.
  const bool temFonte = engine::Font::FindSystemFont(caminho);
  engine::Font fonte;
  std::string erro;
  if (temFonte) {
    ASSERT_TRUE(fonte.Load(caminho, erro)) << erro;
  }
  const game::ChaveTextos chaves[] = {game::ChaveTextos::ACESSIBILIDADE,
                                      game::ChaveTextos::MOVIMENTO_REDUZIDO,
                                      game::ChaveTextos::ALTO_CONTRASTE, game::ChaveTextos::TEXTO_AMPLIADO};
  // The last enumerator serves as the bound of the loop and is not itself a language.
  for (int i = 0; i < static_cast<int>(game::Idiomas::_indiceFinal); ++i) {
    game::Textos::TrocarIdioma(static_cast<game::Idiomas>(i));
    for (game::ChaveTextos k : chaves) {
      const std::string& texto = game::Textos::GetInstance().ObterTexto(k);
      SCOPED_TRACE(texto);
      EXPECT_NE(texto, game::Textos::NaoDisponivel());
      if (!temFonte) continue;
      // The loop has no step of its own because DecodeUtf8 moves the position past each character,
      // which may take several bytes.
      for (size_t pos = 0; pos < texto.size();) {
        const char32_t cp = engine::DecodeUtf8(texto, pos);
        // The replacement character means the text is not valid UTF-8, and there is no point in
        // looking up glyphs after that.
        ASSERT_NE(cp, engine::kReplacementChar);
        if (cp != U' ') {
          // Index 0 is the font's missing-glyph box, so any other index means the character can be
          // drawn.
          EXPECT_NE(fonte.GlyphIndex(cp), 0) << "U+" << std::hex << static_cast<uint32_t>(cp);
        }
      }
    }
  }
  // The language is static and outlasts this test, so it is put back to English for the tests that
  // compare English texts.
  game::Textos::TrocarIdioma(game::Idiomas::INGLES);
}

}  // namespace acessibilidade_test
