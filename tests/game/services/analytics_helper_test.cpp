// The game's analytics reports in the real scene headless: both sinks get every report, blanks
// become underscores (case and accents kept), and a sink that cannot write loses only its own line.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/analytics_helper.h"
#include "tests/game/support/cena_headless.h"

namespace analytics_helper_test {

using game::AnalyticsHelper;
using testsupport::CenaHeadless;

// The lines of one sink's file, parsed.
std::vector<nlohmann::json> Arquivo(const std::string& caminho) {
  // A file that is missing or cannot be opened gives an empty list, not an error: the first
  // getline fails and the loop never runs. Tests can therefore take a size before a sink has
  // written anything.
  std::vector<nlohmann::json> linhas;
  std::ifstream in(caminho);
  // Each line has to be a whole JSON document by itself. A half-written or blank line makes parse
  // throw, which gtest reports as a failure of the calling test.
  for (std::string linha; std::getline(in, linha);) linhas.push_back(nlohmann::json::parse(linha));
  return linhas;
}

// Each case builds its own scene, sends one report and looks for it twice per sink: in the memory
// list Sent() and as the last line of the sink's file.
TEST(AnalyticsHelper, BlanksBecomeUnderscoresAtBothSinksCaseAndAccentsKept) {
  struct Caso {
    const char* nome;
    const char* evento;  // null: a screen
    const char* tela;
    const char* parametro;
    const char* valor;
    const char* nomeEnviado;
    const char* parametroEnviado;
    const char* valorEnviado;
  };
  // Blanks are replaced one for one, not collapsed: the two spaces in "Ação  Épica" must come out
  // as two underscores. The parameter's name is treated like its value, so "nome do Gato" becomes
  // "nome_do_Gato".
  const Caso casos[] = {
      {"a screen of two words", nullptr, "Game Over", "", "", "Game_Over", "", ""},
      {"a screen as it is", nullptr, "In_Game", "", "", "In_Game", "", ""},
      {"an event with a tag holding a blank", "Confirmar animal", nullptr, "Raça", "Vira Lata",
       "Confirmar_animal", "Raça", "Vira_Lata"},
      {"accents, case and CJK kept", "Ação  Épica", nullptr, "nome do Gato", "小 猫", "Ação__Épica",
       "nome_do_Gato", "小_猫"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(1);
    engine::Sdk& sdk = *cena.World().GetSystem<engine::Sdk>();
    // Counted before the report because the scene may already have sent some of its own. There is
    // one slot per sink; the loop below runs to kAnalyticsSinks, so another sink needs another
    // slot here.
    const size_t antes[2] = {sdk.AnalyticsSim(0).Sent().size(), sdk.AnalyticsSim(1).Sent().size()};
    if (c.evento)
      AnalyticsHelper::ReportarEvento(c.evento, c.parametro, c.valor);
    else
      AnalyticsHelper::ReportarTela(c.tela);
    for (int i = 0; i < engine::Sdk::kAnalyticsSinks; ++i) {
      SCOPED_TRACE(sdk.AnalyticsSim(i).Name());
      const auto& enviados = sdk.AnalyticsSim(i).Sent();
      // Exactly one more, so a report sent twice fails as well. The assert also guards the back()
      // that follows.
      ASSERT_EQ(enviados.size(), antes[i] + 1);
      const engine::AnalyticsReport& r = enviados.back();
      EXPECT_EQ(r.name, c.nomeEnviado);
      EXPECT_EQ(r.kind,
                c.evento ? engine::AnalyticsReport::Kind::EVENT : engine::AnalyticsReport::Kind::SCREEN);
      if (c.evento) {
        ASSERT_EQ(r.params.size(), 1u);
        EXPECT_EQ(r.params[0], engine::AnalyticsParam::Text(c.parametroEnviado, c.valorEnviado));
      } else {
        EXPECT_TRUE(r.params.empty());
      }
      // and the sink's file has the same line
      const std::vector<nlohmann::json> linhas = Arquivo(sdk.AnalyticsSim(i).FilePath());
      ASSERT_FALSE(linhas.empty());
      EXPECT_EQ(linhas.back()["name"], c.nomeEnviado);
      if (c.evento) {
        EXPECT_EQ(linhas.back()["params"][c.parametroEnviado], c.valorEnviado);
      }
    }
  }
}

TEST(AnalyticsHelper, ASinkThatCannotWriteLosesOnlyItsOwnLine) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(1);
  engine::Sdk& sdk = *cena.World().GetSystem<engine::Sdk>();
  // Only sink 0 fails; sink 1 stays as it was and serves as the control.
  sdk.AnalyticsSim(0).settings.failWrites = true;
  const size_t linhasOutro = Arquivo(sdk.AnalyticsSim(1).FilePath()).size();
  const size_t linhasFalho = Arquivo(sdk.AnalyticsSim(0).FilePath()).size();
  // Emptied here so that the "could not append" found below can only come from the reports that
  // follow.
  engine::Log::ClearMemory();

  game::PlayerInfo& pi = *game::PlayerInfo::GetInstance();
  pi.AddMoedas(120, true);
  AnalyticsHelper::ReportarTela("Game Over");
  AnalyticsHelper::ReportarEvento("Confirmar animal", "Especie", "GATO");
  game::SaveGameManager::Salvar(&pi);

  const std::vector<nlohmann::json> outro = Arquivo(sdk.AnalyticsSim(1).FilePath());
  // Stops the test when lines are missing; with fewer than two, size() - 2 would wrap round to a
  // huge index.
  ASSERT_EQ(outro.size(), linhasOutro + 2) << "the other sink got every report";
  EXPECT_EQ(outro[outro.size() - 2]["name"], "Game_Over");
  EXPECT_EQ(outro.back()["name"], "Confirmar_animal");
  EXPECT_EQ(Arquivo(sdk.AnalyticsSim(0).FilePath()).size(), linhasFalho);
  EXPECT_TRUE(engine::Log::Contains("could not append")) << "the lost line is logged";
  // The game's progress is untouched and saved.
  EXPECT_EQ(pi.ObterMoedas(), 120);
  const std::string salvo =
      cena.World().GetSystem<engine::Platform>()->prefs.GetString(game::SaveGameManager::kChaveSave);
  // The text is searched as it was stored, so the record has to be written compactly, with no
  // space after the colon.
  EXPECT_NE(salvo.find("\"moedas\":120"), std::string::npos);

  // Once it can write again, its next line lands.
  sdk.AnalyticsSim(0).settings.failWrites = false;
  AnalyticsHelper::ReportarTela("Menu_Principal");
  // One more line, not three: the two reports lost during the failure are not kept and written
  // later.
  EXPECT_EQ(Arquivo(sdk.AnalyticsSim(0).FilePath()).size(), linhasFalho + 1);
}

}  // namespace analytics_helper_test
