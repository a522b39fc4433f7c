// The automation driver's "get text" command, on a headless world.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/host/headless/automation_driver.h"
#include "game/common/estado_processo.h"
#include "game/localization/textos.h"

namespace game {
namespace {

TEST(TextosComandos, GetTextAnswersTheActiveTableByNameOrNumber) {
  // The table is class-wide, so one left by an earlier test is dropped before the driver is used.
  Textos::instance.reset();
  engine::World world;
  engine::InstallStandardSystems(world);
  engine::AutomationDriver driver(world);
  Textos::TrocarIdioma(Idiomas::PORTUGUES);

  struct Caso {
    const char* linha;
    const char* resposta;
  };
  // A number past the last key, such as 64, still succeeds and reads "n/a", while an unknown name
  // is an error. Names are case-sensitive: JOGAR answers and jogar does not.
  const Caso casos[] = {
      {"get text JOGAR", R"j({"ok":true,"value":"Jogar"})j"},
      {"get text 1", R"j({"ok":true,"value":"Não"})j"},
      {"get text TXT_COMPARTILHAR_JOGO",
       R"j({"ok":true,"value":"Olha que divertido esse jogo com filhotinhos. Paw Bolt, baixe grátis: "})j"},
      {"get text 64", R"j({"ok":true,"value":"n/a"})j"},
      {"get static Textos.idiomaSelecionado", R"j({"ok":true,"value":1})j"},
      {"get text jogar",
       R"j({"ok":false,"error":"get text: unknown text key jogar (a ChaveTextos name or number)"})j"},
      {"get text", R"j({"ok":false,"error":"get text: missing KEY"})j"},
  };
  // Whole replies are compared, so field order and spacing count too. EXPECT lets the loop go on
  // after a mismatch, and the reset below still runs.
  for (const Caso& c : casos) EXPECT_EQ(driver.Execute(c.linha), c.resposta) << c.linha;

  ReiniciarEstadoDoProcesso();
}

}  // namespace
}  // namespace game
