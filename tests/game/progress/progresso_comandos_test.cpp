// "get profile" and "save": on a small world, then in the real scene across two starts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/host/headless/automation_driver.h"
#include "engine/platform/prefs_store.h"
#include "game/localization/chave_textos.h"
#include "game/localization/textos.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/run/game_manager.h"
#include "tests/game/progress/perfil_fixture.h"
#include "tests/game/support/cena_headless.h"

namespace game::perfil_test {
namespace {

std::string Resposta(const std::string& valor) { return engine::AutomationReply::Value(valor).ToLine(); }

TEST_F(PerfilTest, DriverGetProfileAnswersWhatSaveWrites) {
  engine::AutomationDriver driver(*world);
  GameManager::idCenarioSelecionado = 2;
  Perfil().AddMoedas(40, true);
  const std::string texto = SaveGameManager::MontarTexto(Perfil());
  EXPECT_NE(texto.find(R"("moedas":40,)"), std::string::npos);
  EXPECT_EQ(driver.Execute("get profile"), Resposta(texto));
  EXPECT_FALSE(Prefs().HasKey("saveNew"));  // asking saves nothing

  EXPECT_EQ(driver.Execute("save"), R"({"ok":true})");
  EXPECT_EQ(nlohmann::json::parse(testsupport::ReadFile(dir.File("prefs.json"))).at("saveNew"), texto);

  EXPECT_EQ(driver.Execute("get profile now"), R"({"ok":false,"error":"get profile: unexpected \"now\""})");
  EXPECT_EQ(driver.Execute("save all"), R"({"ok":false,"error":"save: unexpected \"all\""})");
}

// The real scene: the record takes the animal on the player and the selected level, and a saved
// profile is what the next start loads.
TEST(PerfilNaCena, SaveInTheSceneIsLoadedByTheNextStart) {
  testsupport::TempDir dados;
  std::string primeiro;
  {
    testsupport::CenaHeadless::Opcoes opcoes;
    opcoes.dataDir = dados.Path();
    testsupport::CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(3);
    PlayerInfo* pi = PlayerInfo::GetInstance();
    pi->AddMoedas(75, false);
    pi->AtualizarInfoCenario(2, 0, 0);
    PlayerStatus* status = PlayerStatus::GetInstance();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetAnimalSelecionado(), nullptr);

    const std::string resposta = cena.Run("get profile");
    primeiro = nlohmann::json::parse(resposta).at("value").get<std::string>();
    const nlohmann::json doc = nlohmann::json::parse(primeiro);
    EXPECT_EQ(doc.at("animalSelecionado"), static_cast<int>(status->GetAnimalSelecionado()->codigo));
    EXPECT_EQ(doc.at("idUltimoCenarioJogado"), GameManager::GetIdCenario());
    EXPECT_EQ(doc.at("moedas"), 75);
    EXPECT_EQ(cena.Run("save"), R"({"ok":true})");
  }
  testsupport::CenaHeadless::Opcoes opcoes;
  opcoes.dataDir = dados.Path();
  testsupport::CenaHeadless cena(opcoes);  // a fresh process as far as the game can tell
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(3);
  EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), 75);
  EXPECT_TRUE(PlayerInfo::GetInstance()->TemNivel(2));
  const nlohmann::json segundo =
      nlohmann::json::parse(nlohmann::json::parse(cena.Run("get profile")).at("value").get<std::string>());
  EXPECT_EQ(segundo.at("cenariosCollection"), nlohmann::json::parse(primeiro).at("cenariosCollection"));
}

// A broken record on the disk: the real game starts as a new player, keeps the broken text, and its
// first save does not touch the kept copies.
TEST(PerfilNaCena, BrokenRecordOnDiskStartsANewPlayerAndIsKept) {
  testsupport::TempDir dados;
  const std::string quebrado = R"({"moedas":5000,"animaisCollection":{"animais":[{"id":3,"tipo":"gato"}]}})";
  {
    engine::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(dados.Path()));
    prefs.SetString("saveNew", quebrado);
    ASSERT_TRUE(prefs.Flush());
  }
  testsupport::CenaHeadless::Opcoes opcoes;
  opcoes.dataDir = dados.Path();
  testsupport::CenaHeadless cena(opcoes);
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(3);
  const nlohmann::json perfil =
      nlohmann::json::parse(nlohmann::json::parse(cena.Run("get profile")).at("value").get<std::string>());
  EXPECT_EQ(perfil.at("moedas"), 0);
  EXPECT_EQ(perfil.at("animaisCollection").at("animais").size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("animaisCollection.animais[0].tipo: holds a string, not an integer"));
  EXPECT_EQ(testsupport::ReadFile(dados.File("saveNew.json.broken-1")), quebrado);

  EXPECT_EQ(cena.Run("save"), R"({"ok":true})");
  const nlohmann::json disco = nlohmann::json::parse(testsupport::ReadFile(dados.File("prefs.json")));
  EXPECT_EQ(disco.at("saveNew.broken-1"), quebrado);
  EXPECT_EQ(nlohmann::json::parse(disco.at("saveNew").get<std::string>()).at("moedas"), 0);
}

// A record with odd values on the disk: the real game keeps the progress, shows English for a
// language it does not have, answers the repaired profile and keeps the text as it was.
TEST(PerfilNaCena, OddRecordOnDiskKeepsTheProgress) {
  testsupport::TempDir dados;
  const std::string estranho =
      R"({"opcoes":{"audio":1,"idioma":7},"moedas":-5,"distanciaVoando":120.0,)"
      R"("cenariosCollection":{"cenarios":[{"id":2,"distMax":300,"estrelas":8}]},)"
      R"("animaisCollection":{"animais":[{"id":1,"tipo":0,"nome":"Rex"},{"id":31,"tipo":6}]}})";
  {
    engine::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(dados.Path()));
    prefs.SetString("saveNew", estranho);
    ASSERT_TRUE(prefs.Flush());
  }
  engine::Log::ClearMemory();
  testsupport::CenaHeadless::Opcoes opcoes;
  opcoes.dataDir = dados.Path();
  testsupport::CenaHeadless cena(opcoes);
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(3);
  const nlohmann::json perfil =
      nlohmann::json::parse(nlohmann::json::parse(cena.Run("get profile")).at("value").get<std::string>());
  EXPECT_EQ(perfil.at("moedas"), 0);
  EXPECT_EQ(perfil.at("distanciaVoando"), 120);
  EXPECT_EQ(perfil.at("opcoes").at("idioma"), 7);
  EXPECT_EQ(perfil.at("cenariosCollection").at("cenarios"),
            nlohmann::json::parse(R"([{"id":2,"distMax":300,"estrelas":5,"distanciaCorridaTotal":0}])"));
  EXPECT_EQ(perfil.at("animaisCollection").at("animais").at(1).at("id"), 31);
  EXPECT_EQ(perfil.at("animaisCollection").at("animais").at(0).at("nome"), "Rex");
  EXPECT_EQ(static_cast<int>(Textos::GetIdiomaSeleiconado()), 7);
  EXPECT_EQ(Textos::GetInstance().ObterTexto(ChaveTextos::SIM), "Yes");
  EXPECT_TRUE(engine::Log::Contains("moedas: -5 → 0; cenariosCollection.cenarios[0].estrelas: 8 → 5)"));
  EXPECT_FALSE(engine::Log::Contains("Save Game não existe"));
  EXPECT_EQ(testsupport::ReadFile(dados.File("saveNew.json.broken-1")), estranho);
}

}  // namespace
}  // namespace game::perfil_test
