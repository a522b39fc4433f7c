// Building the game scene from an assets folder that lacks something the run needs: the build
// says so, naming what is missing, instead of leaving a scene that fails later.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/host/headless/host_world.h"
#include "game/common/estado_processo.h"
#include "game/scene/game_scene.h"
#include "tests/support/test_support.h"

namespace game {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("ConstruirCenaVazia", [](engine::World&) {}), true);

// A host world on an assets folder made of links to the real one, minus `sem`; the game scene is
// then built into it by hand, so its answer can be read.
struct Montagem {
  testsupport::TempDir dados;
  testsupport::TempDir assets;
  engine::HostWorld host;
  std::string erroHost;

  explicit Montagem(const std::vector<std::string>& sem) {
    ReiniciarEstadoDoProcesso();
    for (const auto& entrada : fs::directory_iterator(PAWBOLT_ASSETS_DIR)) {
      const std::string nome = entrada.path().filename().string();
      bool fora = false;
      for (const std::string& s : sem) fora = fora || s == nome;
      if (!fora) fs::create_symlink(entrada.path(), fs::path(assets.Path()) / nome);
    }
    engine::HostOptions opcoes;
    opcoes.headless = true;
    opcoes.scene = "ConstruirCenaVazia";
    opcoes.assetsDir = assets.Path();
    opcoes.dataDir = dados.Path();
    opcoes.language = "en";
    EXPECT_TRUE(engine::StartHostWorld(opcoes, engine::HostWorldSettings{}, host, erroHost)) << erroHost;
  }
  ~Montagem() {
    host.world.reset();
    ReiniciarEstadoDoProcesso();
  }
};

TEST(ConstruirCenaJogo, NamesWhatIsMissing) {
  struct Caso {
    std::vector<std::string> sem;
    const char* mensagem;
  };
  const Caso casos[] = {
      {{"Cena"}, "Cena/Jogo"},
      {{"ConfiguracoesGlobais.json"}, "ConfiguracoesGlobais"},
      {{"Cenarios"}, "segment template"},
      {{"Animais"}, "Animais/AN001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sem.front());
    Montagem m(c.sem);
    ASSERT_TRUE(m.host.world);
    std::string erro;
    EXPECT_FALSE(ConstruirCenaJogo(*m.host.world, erro));
    EXPECT_NE(erro.find(c.mensagem), std::string::npos) << erro;
  }
}

// The host refuses to start the game when the scene cannot be built, and says why.
TEST(ConstruirCenaJogo, HostStartFailsWithTheReason) {
  ReiniciarEstadoDoProcesso();
  testsupport::TempDir dados;
  testsupport::TempDir assets;
  for (const auto& entrada : fs::directory_iterator(PAWBOLT_ASSETS_DIR))
    if (entrada.path().filename() != "ConfiguracoesGlobais.json")
      fs::create_symlink(entrada.path(), fs::path(assets.Path()) / entrada.path().filename());
  engine::HostOptions opcoes;
  opcoes.headless = true;
  opcoes.scene = "Jogo";
  opcoes.assetsDir = assets.Path();
  opcoes.dataDir = dados.Path();
  engine::HostWorld host;
  std::string erro;
  EXPECT_FALSE(engine::StartHostWorld(opcoes, engine::HostWorldSettings{}, host, erro));
  EXPECT_NE(erro.find("could not be loaded"), std::string::npos) << erro;
  EXPECT_NE(erro.find("ConfiguracoesGlobais"), std::string::npos) << erro;
  host.world.reset();
  ReiniciarEstadoDoProcesso();
}

TEST(ConstruirCenaJogo, CompleteAssetsBuildTheScene) {
  Montagem m({});
  ASSERT_TRUE(m.host.world);
  std::string erro;
  EXPECT_TRUE(ConstruirCenaJogo(*m.host.world, erro)) << erro;
  EXPECT_NE(m.host.world->FindPath("Jogo/GameManager"), nullptr);
}

}  // namespace
}  // namespace game
