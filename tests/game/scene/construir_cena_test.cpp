// Building the game scene from an assets folder that lacks something the run needs: the build
// says so, naming what is missing, instead of leaving a scene that fails later.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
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

// `destino` mirrors `origem` with links, leaving out the paths in `sem` (relative to the assets
// folder, "Cena/Telas/Pausa.json"); a folder holding one of them is made for real and mirrored inside.
void Espelhar(const fs::path& origem, const fs::path& destino, const std::string& relativo,
              const std::vector<std::string>& sem) {
  for (const auto& entrada : fs::directory_iterator(origem)) {
    const std::string caminho = relativo + entrada.path().filename().string();
    bool fora = false;
    bool contem = false;
    for (const std::string& s : sem) {
      fora = fora || s == caminho;
      contem = contem || s.starts_with(caminho + "/");
    }
    const fs::path alvo = destino / entrada.path().filename();
    if (fora) continue;
    if (contem) {
      fs::create_directory(alvo);
      Espelhar(entrada.path(), alvo, caminho + "/", sem);
    } else {
      fs::create_symlink(entrada.path(), alvo);
    }
  }
}

// A host world on an assets folder made of links to the real one, minus `sem`; the game scene is
// then built into it by hand, so its answer can be read.
struct Montagem {
  testsupport::TempDir dados;
  testsupport::TempDir assets;
  engine::HostWorld host;
  std::string erroHost;

  explicit Montagem(const std::vector<std::string>& sem) {
    ReiniciarEstadoDoProcesso();
    Espelhar(PAWBOLT_ASSETS_DIR, assets.Path(), "", sem);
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
    bool cenaConstruida;  // the level's templates are checked as its street is built, on frame 1
  };
  const Caso casos[] = {
      {{"Cena"}, "Cena/Jogo", false},
      {{"ConfiguracoesGlobais.json"}, "ConfiguracoesGlobais", false},
      {{"Cenarios"},
       "the run cannot be built: ConfiguracoesGlobais.json: /listaCenarios/0/caminhoPrefab: "
       "level 1: segment template",
       true},
      {{"Animais"}, "Animais/AN001", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sem.front());
    Montagem m(c.sem);
    ASSERT_TRUE(m.host.world);
    std::string erro;
    engine::Log::ClearMemory();
    EXPECT_EQ(ConstruirCenaJogo(*m.host.world, erro), c.cenaConstruida) << erro;
    if (c.cenaConstruida) {
      m.host.world->Step(1.0f / 60);
      EXPECT_TRUE(engine::Log::Contains(c.mensagem));
    } else {
      EXPECT_NE(erro.find(c.mensagem), std::string::npos) << erro;
    }
  }
}

// Each screen or panel template under Cena/Telas is part of the scene: without any one of them the
// build fails naming it (this also catches a template that nothing includes any more).
TEST(ConstruirCenaJogo, EveryScreenTemplateIsNeeded) {
  int telas = 0;
  for (const auto& entrada : fs::directory_iterator(fs::path(PAWBOLT_ASSETS_DIR) / "Cena" / "Telas")) {
    const std::string nome = "Cena/Telas/" + entrada.path().stem().string();
    SCOPED_TRACE(nome);
    ++telas;
    Montagem m({nome + ".json"});
    ASSERT_TRUE(m.host.world);
    std::string erro;
    EXPECT_FALSE(ConstruirCenaJogo(*m.host.world, erro));
    EXPECT_NE(erro.find(nome + ".json: no such file"), std::string::npos) << erro;
  }
  EXPECT_GE(telas, 6);
}

// The host refuses to start the game when the scene cannot be built, and says why.
TEST(ConstruirCenaJogo, HostStartFailsWithTheReason) {
  const char* const faltando[] = {"ConfiguracoesGlobais.json", "Cena/Telas/GameOver.json"};
  for (const char* sem : faltando) {
    SCOPED_TRACE(sem);
    ReiniciarEstadoDoProcesso();
    testsupport::TempDir dados;
    testsupport::TempDir assets;
    Espelhar(PAWBOLT_ASSETS_DIR, assets.Path(), "", {sem});
    engine::HostOptions opcoes;
    opcoes.headless = true;
    opcoes.scene = "Jogo";
    opcoes.assetsDir = assets.Path();
    opcoes.dataDir = dados.Path();
    engine::HostWorld host;
    std::string erro;
    EXPECT_FALSE(engine::StartHostWorld(opcoes, engine::HostWorldSettings{}, host, erro));
    EXPECT_NE(erro.find("could not be loaded"), std::string::npos) << erro;
    const std::string nome = std::string(sem).substr(0, std::string(sem).rfind('.'));
    EXPECT_NE(erro.find(nome), std::string::npos) << erro;
    host.world.reset();
    ReiniciarEstadoDoProcesso();
  }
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
