// The run's control hints in the real scene headless: they name the keyboard's keys or the gamepad's
// buttons, whichever the player used last, switching while they show, in the active language.

#include "game/screens/dica_teclas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "game/player/teclas_jogo.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/support/cena_headless.h"

namespace dica_teclas_test {

using testsupport::CenaHeadless;
using testsupport::Mostrando;
using testsupport::Ok;
using testsupport::Rotulo;

const std::string kDicas = "Jogo/Canvas/hud/hudInGame/controles/labelsInstrutivos/";
const std::string kMover = kDicas + "lbInstrucaoMover";
const std::string kPular = kDicas + "lbInstrucaoPular";

// What the two hints show: their labels and which badges are up ("D" the D-pad, "S" the stick,
// then the jump button's letter).
std::string Dicas(CenaHeadless& cena) {
  std::string emblemas;
  if (Mostrando(cena, kMover + "/emblemaDirecional")) emblemas += "D";
  if (Mostrando(cena, kMover + "/emblemaAlavanca")) emblemas += "S";
  if (Mostrando(cena, kPular + "/emblemaBotao")) emblemas += Rotulo(cena, kPular + "/emblemaBotao");
  return Rotulo(cena, kMover) + " | " + Rotulo(cena, kPular) + " | " + emblemas;
}

// A run of level 1 past its intro, the hints still up (nothing has steered or jumped yet).
void IniciarCorrida(CenaHeadless& cena) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  game::PedirPartidaDireta();
  cena.World().LoadScene("Jogo");
  Ok(cena, "until GameManager.inicializado == true 10");
  game::GameManager* gm = game::GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  gm->semCriancas = true;
  cena.Seconds(3.2f);
  ASSERT_TRUE(Mostrando(cena, kMover));
  ASSERT_TRUE(Mostrando(cena, kPular));
}

// One device use that neither steers nor jumps, so the hints stay up: the stick pushed up and let
// go, the D-pad's up, a free pad button, the keyboard's up.
void Usar(CenaHeadless& cena, const std::string& uso) {
  if (uso == "stick") {
    Ok(cena, "queue axis Vertical 1");
    cena.Frames(1);
    Ok(cena, "queue axis Vertical 0");
  } else if (uso == "unplug") {
    Ok(cena, "queue unplug");
  } else if (uso == "dpad") {
    Ok(cena, "queue key Up down gamepad");
    cena.Frames(1);
    Ok(cena, "queue key Up up gamepad");
  } else {
    Ok(cena, "queue key " + uso + " down");
    cena.Frames(1);
    Ok(cena, "queue key " + uso + " up");
  }
  cena.Frames(1);
}

TEST(DicaTeclas, TheHintsFollowTheDeviceUsedLastInEitherLanguage) {
  struct Idioma {
    const char* codigo;
    std::string teclas, controle;
  };
  const Idioma idiomas[] = {
      {"en", "Move: \u2190 \u2192 | Jump: Space | ", "Move | Jump | DSA"},
      {"pt", "Movimentar: \u2190 \u2192 | Pular: Space | ", "Movimentar | Pular | DSA"},
  };
  // Each use, then whose hints show.
  const std::pair<const char*, bool> usos[] = {
      {"stick", true}, {"Up", false},  {"dpad", true},    {"Down", false}, {"GamepadB", true},
      {"Up", false},   {"dpad", true}, {"unplug", false},  // the pad gone: its buttons are no use now
  };
  for (const Idioma& idioma : idiomas) {
    SCOPED_TRACE(idioma.codigo);
    CenaHeadless::Opcoes opcoes;
    opcoes.language = idioma.codigo;
    CenaHeadless cena(opcoes);
    IniciarCorrida(cena);
    EXPECT_EQ(Dicas(cena), idioma.teclas) << "the keyboard until a pad is used";
    for (const auto& [uso, controle] : usos) {
      SCOPED_TRACE(uso);
      Usar(cena, uso);
      ASSERT_TRUE(Mostrando(cena, kMover)) << "the use hid the hints";
      EXPECT_EQ(Dicas(cena), controle ? idioma.controle : idioma.teclas);
    }
  }
}

// The pad's hints follow the bindings, also when they change while the hints show.
TEST(DicaTeclas, ThePadsHintsNameTheButtonsBound) {
  struct Caso {
    const char* nome;
    game::AcaoJogo acao;
    engine::Key tecla;
    std::string dicas;
  };
  const Caso casos[] = {
      {"the jump on X", game::AcaoJogo::PULAR, engine::Key::GAMEPAD_X, "Move | Jump | DSX"},
      {"the jump on the D-pad's up", game::AcaoJogo::PULAR, engine::Key::UP, "Move | Jump | DS\u2191"},
      // The D-pad steers no more; the stick still does.
      {"left on Q", game::AcaoJogo::ESQUERDA, engine::Key::Q, "Move | Jump | SA"},
      {"steering on the pad's buttons", game::AcaoJogo::ESQUERDA, engine::Key::GAMEPAD_X,
       "Move: X \u2192 | Jump | SA"},
      // Nothing on the pad jumps: the jump hint names the key that does.
      {"the pause on A", game::AcaoJogo::PAUSAR, engine::Key::GAMEPAD_A, "Move | Jump: Space | DS"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    IniciarCorrida(cena);
    Usar(cena, "stick");
    ASSERT_EQ(Dicas(cena), "Move | Jump | DSA");
    game::AcaoJogo outra;
    ASSERT_NE(
        game::TeclasJogo::Associar(game::PlayerInfo::GetInstance()->GetOpcoes(), c.acao, c.tecla, outra),
        game::TeclasJogo::Resultado::RECUSADA);
    cena.Frames(1);
    EXPECT_EQ(Dicas(cena), c.dicas);
  }
}

}  // namespace dica_teclas_test
