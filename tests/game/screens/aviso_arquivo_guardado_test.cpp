// The player is told on screen, once, where a file that could not be used was kept: the prefs file
// itself, or the profile record inside it. The real scene, started on a prepared data folder.

#include "game/screens/aviso_arquivo_guardado.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/platform/prefs_store.h"
#include "tests/game/support/cena_headless.h"
#include "tests/support/test_support.h"

namespace game {
namespace {

constexpr const char* kLabel = "get label lbAviso";

std::string Texto(testsupport::CenaHeadless& cena) {
  const nlohmann::json reply = nlohmann::json::parse(cena.Run(kLabel));
  return reply.value("ok", false) ? reply.at("value").get<std::string>() : "(no notice)";
}

TEST(AvisoArquivoGuardado, TellsOnceWhereAnUnusableFileWasKept) {
  struct Case {
    const char* name;
    std::string prefs;  // the prefs.json the game finds
    const char* kept;   // the file the notice names, or null for none
  };
  const Case cases[] = {
      {"a prefs file that is not JSON", "{\"saveNew\": ", "prefs.json.broken-1"},
      {"an unreadable profile record", R"({"saveNew": "[1, 2]"})", "saveNew.json.broken-1"},
      {"a good prefs file", R"({"avaliouGame": 1})", nullptr},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dados;
    testsupport::WriteFile(dados.File("prefs.json"), c.prefs);
    testsupport::CenaHeadless::Opcoes opcoes;
    opcoes.dataDir = dados.Path();
    testsupport::CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << c.name << ": " << cena.Error();
    cena.Frames(2);

    auto* aviso = cena.World().FindPathOrName("avisoArquivoGuardado");
    ASSERT_NE(aviso, nullptr) << c.name;
    const AvisoArquivoGuardado* componente = aviso->GetComponent<AvisoArquivoGuardado>();
    ASSERT_NE(componente, nullptr) << c.name;
    if (!c.kept) {
      EXPECT_FALSE(componente->Visivel()) << c.name;
      EXPECT_EQ(Texto(cena), "(no notice)") << c.name;
      continue;
    }
    EXPECT_TRUE(componente->Visivel()) << c.name;
    const std::string texto = Texto(cena);
    EXPECT_NE(texto.find(dados.File(c.kept)), std::string::npos) << c.name << ": " << texto;
    EXPECT_NE(texto.find("README"), std::string::npos) << texto;

    // A few seconds, unscaled, then it is gone; a reloaded scene does not tell it again.
    cena.Seconds(componente->duracao - 1);
    EXPECT_TRUE(componente->Visivel()) << c.name;
    cena.Seconds(2);
    EXPECT_FALSE(componente->Visivel()) << c.name;
    cena.World().LoadScene(cena.World().SceneName());
    cena.Frames(3);
    EXPECT_EQ(Texto(cena), "(no notice)") << c.name;
  }
}

}  // namespace
}  // namespace game
