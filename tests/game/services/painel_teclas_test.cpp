// The run's keys in the real scene headless: rebound on the options' keys panel (the prompt, the
// swap that keeps two actions off one key, the back key, the reset), then played in a run, named by
// the run's hints, and kept in the save across a restart; an older save without keys has the defaults.

#include "game/services/painel_teclas.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "game/menu/menu_manager.h"
#include "game/player/player_status.h"
#include "game/player/teclas_jogo.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/support/cena_headless.h"

namespace painel_teclas_test {

using engine::Key;
using game::AcaoJogo;
using game::TeclasJogo;
using testsupport::CenaHeadless;
using testsupport::Mostrando;
using testsupport::Ok;
using testsupport::Rotulo;

const std::string kOpcoes = "Jogo/Canvas/telaMenu/panelOpcoes/";
const std::string kPainel = kOpcoes + "panelTeclas/cartao/fundo/";

// The menu's options, then their Keys button, as a player clicks them.
void AbrirPainel(CenaHeadless& cena) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  ASSERT_NE(game::MenuManager::GetInstance(), nullptr);
  game::MenuManager::GetInstance()->AbrirTelaOpcoes();
  cena.Frames(1);
  Ok(cena, "click " + kOpcoes + "btTeclas");
  ASSERT_TRUE(Mostrando(cena, kPainel));
}

// The row's button, then the key at the prompt.
void Religar(CenaHeadless& cena, const char* linha, const char* tecla) {
  Ok(cena, "click " + kPainel + linha + "/btTecla");
  ASSERT_TRUE(Mostrando(cena, kPainel + "prompt")) << linha;
  Ok(cena, std::string("key ") + tecla + " tap");
}

Key Tecla(AcaoJogo acao) { return TeclasJogo::Tecla(acao); }

TEST(PainelTeclas, APressedKeyIsBoundAndAKeyOfAnotherActionSwapsTheTwo) {
  struct Caso {
    const char* nome;
    const char* linha;
    const char* tecla;
    Key esquerda, direita, pular, pausar;
    const char* nota;
  };
  const Caso casos[] = {
      {"a free key", "linhaPular", "W", Key::LEFT, Key::RIGHT, Key::W, Key::ESCAPE, ""},
      {"the other steering key", "linhaEsquerda", "Right", Key::RIGHT, Key::LEFT, Key::SPACE, Key::ESCAPE,
       "Swapped with Steer right"},
      {"the pause's key for the jump", "linhaPausar", "W", Key::LEFT, Key::RIGHT, Key::SPACE, Key::W, ""},
      {"the jump's key, refused: the jump cannot take Escape", "linhaPausar", "Space", Key::LEFT, Key::RIGHT,
       Key::SPACE, Key::ESCAPE, "Already used by Jump"},
      {"a gamepad button", "linhaPular", "GamepadY", Key::LEFT, Key::RIGHT, Key::GAMEPAD_Y, Key::ESCAPE, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    AbrirPainel(cena);
    Religar(cena, c.linha, c.tecla);
    EXPECT_FALSE(Mostrando(cena, kPainel + "prompt"));
    EXPECT_EQ(Tecla(AcaoJogo::ESQUERDA), c.esquerda);
    EXPECT_EQ(Tecla(AcaoJogo::DIREITA), c.direita);
    EXPECT_EQ(Tecla(AcaoJogo::PULAR), c.pular);
    EXPECT_EQ(Tecla(AcaoJogo::PAUSAR), c.pausar);
    EXPECT_EQ(Rotulo(cena, kPainel + "lbNota"), c.nota);
    // Every row names its key, and no two rows name one.
    EXPECT_EQ(Rotulo(cena, kPainel + "linhaPular/btTecla/lbTecla"), TeclasJogo::NomeVisivel(c.pular));
    EXPECT_EQ(Rotulo(cena, kPainel + "linhaPausar/btTecla/lbTecla"), TeclasJogo::NomeVisivel(c.pausar));
  }
}

// The back key at the prompt cancels only the prompt; pressed again it closes only this panel.
// The reset puts every default back.
TEST(PainelTeclas, TheBackKeyCancelsThePromptThenClosesThePanelAndTheResetRestoresDefaults) {
  CenaHeadless cena;
  AbrirPainel(cena);
  Religar(cena, "linhaPular", "Q");
  Religar(cena, "linhaDireita", "E");
  Ok(cena, "click " + kPainel + "linhaEsquerda/btTecla");
  Ok(cena, "key Escape tap");
  EXPECT_FALSE(Mostrando(cena, kPainel + "prompt"));
  EXPECT_TRUE(Mostrando(cena, kPainel)) << "only the prompt closed";
  EXPECT_EQ(Tecla(AcaoJogo::ESQUERDA), Key::LEFT) << "Escape is no answer";

  Ok(cena, "click " + kPainel + "btPadroes");
  EXPECT_EQ(Tecla(AcaoJogo::PULAR), Key::SPACE);
  EXPECT_EQ(Tecla(AcaoJogo::DIREITA), Key::RIGHT);
  EXPECT_EQ(Rotulo(cena, kPainel + "linhaDireita/btTecla/lbTecla"), "\u2192");

  Ok(cena, "key Escape tap");
  EXPECT_FALSE(Mostrando(cena, kPainel));
  EXPECT_TRUE(Mostrando(cena, kOpcoes)) << "the options stay open";
}

// Kept in the save when the panel closes, also through a later save of the options screen, and
// read back at the next start; an older save without keys, or with a name no key has, reads the
// defaults.
TEST(PainelTeclas, KeysAreStoredAndRestoredAndAnOlderSaveHasTheDefaults) {
  testsupport::TempDir dados;
  {
    CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    AbrirPainel(cena);
    Religar(cena, "linhaPular", "W");
    Religar(cena, "linhaPausar", "P");
    Ok(cena, "click " + kPainel + "btFechar");
    Ok(cena, "click " + kOpcoes + "linhaAudio/tgAudio");
    Ok(cena, "click " + kOpcoes + "btFecharOpcoes");  // the options' own save
  }
  {
    CenaHeadless depois(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    ASSERT_TRUE(depois.Ok()) << depois.Error();
    depois.Frames(2);
    Ok(depois, "get profile");
    EXPECT_EQ(Tecla(AcaoJogo::PULAR), Key::W);
    EXPECT_EQ(Tecla(AcaoJogo::PAUSAR), Key::P);
    EXPECT_EQ(game::PlayerInfo::GetInstance()->GetOpcoes().audio, 0);
  }
  struct Caso {
    const char* nome;
    const char* opcoes;
  };
  const Caso antigas[] = {
      {"a save from before the keys", R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":0,"social":1})"},
      {"names no key has",
       R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":0,"social":1,"teclaPular":"Banana","teclaEsquerda":"Escape"})"},
  };
  for (const Caso& c : antigas) {
    SCOPED_TRACE(c.nome);
    testsupport::TempDir velhos;
    nlohmann::json registro = {{"opcoes", nlohmann::json::parse(c.opcoes)}, {"moedas", 5}};
    testsupport::WriteFile(velhos.File("prefs.json"), nlohmann::json{{"saveNew", registro.dump()}}.dump());
    CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = velhos.Path()});
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    Ok(cena, "get profile");
    ASSERT_EQ(game::PlayerInfo::GetInstance()->ObterMoedas(), 5) << "the old record was read";
    for (int i = 0; i < TeclasJogo::kTotalAcoes; ++i)
      EXPECT_EQ(Tecla(static_cast<AcaoJogo>(i)), TeclasJogo::Padrao(static_cast<AcaoJogo>(i))) << i;
  }
}

// Rebound on the panel, then played: the new key does the action and the old one no longer does;
// the hints name the keys bound.
TEST(PainelTeclas, ARunObeysTheReboundKeysAndItsHintsNameThem) {
  struct Caso {
    const char* nome;
    const char* linha;
    const char* nova;
    const char* antiga;
    const char* dicaPular;
    const char* dicaMover;
  };
  const Caso casos[] = {
      {"jump on W", "linhaPular", "W", "Space", "Jump: W", "Move: \u2190 \u2192"},
      {"left on Q", "linhaEsquerda", "Q", "Left", "Jump: Space", "Move: Q \u2192"},
      {"pause on P", "linhaPausar", "P", "", "Jump: Space", "Move: \u2190 \u2192"},
      // The pad's A at the prompt made the pad the device used last: its hints show, with the
      // jump's key, as nothing on the pad jumps now.
      {"pause on the gamepad's A, which jumps no more", "linhaPausar", "GamepadA", "", "Jump: Space", "Move"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    AbrirPainel(cena);
    Religar(cena, c.linha, c.nova);
    Ok(cena, "click " + kPainel + "btFechar");
    game::PedirPartidaDireta();
    cena.World().LoadScene("Jogo");
    Ok(cena, "until GameManager.inicializado == true 10");
    game::GameManager* gm = game::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    gm->semCriancas = true;
    cena.Seconds(3.2f);  // past the intro, in control
    EXPECT_EQ(Rotulo(cena, "lbInstrucaoPular"), c.dicaPular);
    EXPECT_EQ(Rotulo(cena, "lbInstrucaoMover"), c.dicaMover);

    const std::string linha = c.linha;
    if (linha == "linhaPular") {
      game::PlayerStatus* ps = game::PlayerStatus::GetInstance();
      ASSERT_NE(ps, nullptr);
      const float estamina = ps->ObterEstamina();
      Ok(cena, std::string("key ") + c.antiga + " tap");
      EXPECT_GT(ps->ObterEstamina(), estamina - ps->custoEstaminaPulo / 2) << "the old key jumps no more";
      Ok(cena, std::string("key ") + c.nova + " tap");
      EXPECT_LT(ps->ObterEstamina(), estamina - ps->custoEstaminaPulo / 2) << "the new key jumps";
    } else if (linha == "linhaEsquerda") {
      const float x0 = gm->jogador->Position().x;
      Ok(cena, std::string("key ") + c.antiga + " down");
      cena.Frames(20);
      Ok(cena, std::string("key ") + c.antiga + " up");
      EXPECT_NEAR(gm->jogador->Position().x, x0, 1e-4f) << "the old key steers no more";
      Ok(cena, std::string("key ") + c.nova + " down");
      cena.Frames(20);
      Ok(cena, std::string("key ") + c.nova + " up");
      EXPECT_LT(gm->jogador->Position().x, x0 - 0.2f) << "the new key steers left";
    } else {
      game::PlayerStatus* ps = game::PlayerStatus::GetInstance();
      ASSERT_NE(ps, nullptr);
      const float estamina = ps->ObterEstamina();
      Ok(cena, std::string("key ") + c.nova + " tap");
      cena.Frames(1);
      EXPECT_TRUE(gm->JogoEmPausa()) << "the new key pauses";
      Ok(cena, std::string("key ") + c.nova + " tap");
      cena.Frames(1);
      EXPECT_FALSE(gm->JogoEmPausa()) << "and resumes";
      EXPECT_GT(ps->ObterEstamina(), estamina - ps->custoEstaminaPulo / 2) << "and does nothing else";
      Ok(cena, "key Escape tap");
      cena.Frames(1);
      EXPECT_TRUE(gm->JogoEmPausa()) << "the back key still pauses";
    }
  }
}

}  // namespace painel_teclas_test
