// The run controller in the real game scene, headless: what a player would see of the intro, the
// pause, the game over, the endless street and the reloads between runs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/cenario.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/run/game_manager.h"
#include "game/services/audio_helper.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

using testsupport::CenaHeadless;

// Matches anywhere in a line. Callers that look for a clip end the fragment with a space, so that
// a longer clip name does not match.
bool Contem(const std::vector<std::string>& linhas, const std::string& trecho) {
  for (const std::string& l : linhas)
    if (l.find(trecho) != std::string::npos) return true;
  return false;
}

class CenaCorrida : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use gm without
    // checking it again.
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    gm = GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->CenarioConstruido());
  }

  // Queues the press and the release together, then runs two frames so that the effect can be read
  // on return.
  void Voltar() {
    auto* input = cena.World().GetSystem<engine::Input>();
    input->QueueKey(engine::Key::ESCAPE, true);
    input->QueueKey(engine::Key::ESCAPE, false);
    cena.Frames(2);
  }

  // Plays frames until the intro's flight has landed.
  void AteCorrer() {
    // The 600-frame limit turns a flight that never lands into a failure instead of a hang. The
    // assertion below returns only from this helper; the calling test carries on.
    for (int i = 0; i < 600 && !gm->Inicializado(); ++i) cena.Frames(1);
    ASSERT_TRUE(gm->Inicializado());
  }

  CenaHeadless cena;
  // Borrowed from the scene loaded in SetUp. A test that reloads the scene must ask GetInstance
  // again and leave this pointer alone.
  GameManager* gm = nullptr;
};

TEST_F(CenaCorrida, TheMenuShowsTheLastLevelPlayedWithTheMenuCamera) {
  EXPECT_EQ(GameManager::GetIdCenario(), 1);  // a fresh profile's last level
  EXPECT_EQ(GameManager::idCenarioCarregado, 1);
  EXPECT_FALSE(gm->Inicializado());
  EXPECT_TRUE(gm->cameraMenu->Enabled());
  EXPECT_FALSE(gm->mCamera->Enabled());
  EXPECT_EQ(static_cast<int>(gm->cenariosInstanciados.size()), gm->qtdCenarioBuffer);
  const float z = gm->jogador->Position().z;
  cena.Seconds(2);
  EXPECT_FLOAT_EQ(gm->jogador->Position().z, z);  // nothing runs in the menu
  // The speed is already 10 in the menu, so the unchanged position above does not come from a zero
  // speed.
  EXPECT_EQ(cena.Run("get GameManager.velocidade"), R"({"ok":true,"value":10.0})");
}

TEST_F(CenaCorrida, IntroLandsOnTheRunCameraAndCountsThreeTwoOne) {
  gm->Iniciar();
  AteCorrer();
  const engine::Node& menu = gm->cameraMenu->GetNode();
  const engine::Node& corrida = gm->mCamera->GetNode();
  EXPECT_FALSE(gm->cameraMenu->Enabled());
  EXPECT_TRUE(gm->mCamera->Enabled());
  // The menu camera ends its flight where the run camera stands, so the switch between them shows
  // no jump.
  EXPECT_LT(glm::distance(menu.Position(), corrida.Position()), 0.01f);
  for (const auto& c : gm->cenariosInstanciados) EXPECT_TRUE(c->GetNode().ActiveInHierarchy());
  std::vector<int> contagem;
  const float z0 = gm->jogador->Position().z;
  for (int i = 0; i < 60 * 4; ++i) {
    // A value is stored only when it differs from the last one, so 240 samples shrink to the
    // sequence 3, 2, 1, 0. A number that came back or was skipped would show up in the comparison.
    if (contagem.empty() || contagem.back() != gm->ObterContagemRegressiva())
      contagem.push_back(gm->ObterContagemRegressiva());
    cena.Frames(1);
  }
  EXPECT_EQ(contagem, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_GT(gm->jogador->Position().z, z0 + 30);  // the animal ran during the countdown
}

TEST_F(CenaCorrida, BackKeyPausesOnlyWhileRunning) {
  gm->Iniciar();
  // Three frames start the flight without finishing it, which the next assertion confirms before
  // the key is tried.
  cena.Frames(3);
  ASSERT_FALSE(gm->Inicializado());
  Voltar();
  EXPECT_FALSE(gm->JogoEmPausa()) << "during the intro flight";

  AteCorrer();
  // Drained here so that the pause sound found below can only come from this key press.
  engine::Log::TakeLines();
  Voltar();
  std::vector<std::string> linhas = engine::Log::TakeLines();
  EXPECT_TRUE(gm->JogoEmPausa()) << "during the countdown";
  EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 0.0001f);
  EXPECT_TRUE(Contem(linhas, "audio play somPausa "));
  const float z = gm->jogador->Position().z;
  // The pause scale is tiny but not zero. At a speed of 10, one second at 0.0001 moves the animal
  // about 0.001, well inside the tolerance of 0.01.
  cena.Seconds(1);
  EXPECT_NEAR(gm->jogador->Position().z, z, 0.01f);  // the animal holds still

  Voltar();
  linhas = engine::Log::TakeLines();
  EXPECT_FALSE(gm->JogoEmPausa());
  EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);
  EXPECT_TRUE(Contem(linhas, "audio play somRetomar "));

  gm->GameOver();
  Voltar();
  EXPECT_FALSE(gm->JogoEmPausa()) << "after the game over";
  EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);
}

// The phase is read from the run's flags, by code and by the driver alike.
TEST_F(CenaCorrida, PhaseFollowsTheRunsFlags) {
  // Checks each phase twice, through the method and through the driver's reply, which carries the
  // enum as its integer value.
  auto fase = [&](FaseCorrida esperada, const char* quando) {
    EXPECT_EQ(gm->Fase(), esperada) << quando;
    EXPECT_EQ(cena.Run("get GameManager.fase"),
              "{\"ok\":true,\"value\":" + std::to_string(static_cast<int>(esperada)) + "}")
        << quando;
  };
  fase(FaseCorrida::MENU, "the menu");
  gm->Iniciar();
  cena.Frames(1);
  fase(FaseCorrida::INTRO, "the intro flight");
  AteCorrer();
  fase(FaseCorrida::CORRENDO, "the countdown");
  Voltar();
  fase(FaseCorrida::PAUSADO, "paused");
  Voltar();
  fase(FaseCorrida::CORRENDO, "resumed");
  // The revive phases are staged by setting the screen and the flag by hand. Each is undone before
  // the next step, so that one phase cannot hide another.
  gm->telaReviver->SetActive(true);
  fase(FaseCorrida::OFERTA_REVIVER, "the revive offer");
  gm->telaReviver->SetActive(false);
  gm->reviverPendente = true;
  fase(FaseCorrida::REVIVER_PENDENTE, "the revive delay");
  gm->reviverPendente = false;
  gm->GameOver();
  fase(FaseCorrida::FIM, "over");
  // The reply must begin with the refusal, hence a match at position 0; the next line confirms
  // that the phase did not move.
  EXPECT_EQ(cena.Run("set GameManager.fase 2").rfind("{\"ok\":false", 0), 0u) << "read-only";
  EXPECT_EQ(gm->Fase(), FaseCorrida::FIM);
}

TEST_F(CenaCorrida, CaughtAnimalEndsTheRunAndTheScreenOpensFiveSecondsLater) {
  gm->Iniciar();
  AteCorrer();
  cena.Seconds(4);
  engine::Log::TakeLines();
  // Zero hitpoints stands for the catch; the run controller finds it during the next frame.
  PlayerStatus::GetInstance()->hitpoints = 0;
  cena.Frames(1);
  EXPECT_TRUE(gm->DeuGameOver());
  const std::vector<std::string> linhas = engine::Log::TakeLines();
  EXPECT_TRUE(Contem(linhas, "pc Jogador"));
  EXPECT_TRUE(Contem(linhas, "audio play trilhaFimDeJogo "));
  cena.Frames(1);
  EXPECT_EQ(gm->jogador->GetComponent<PlayerController>(), nullptr);  // it can no longer be steered
  // The two frames above and these 4.8 seconds stay just short of five; the 0.3 that follow pass
  // it.
  cena.Seconds(4.8f);
  EXPECT_FALSE(gm->telaGameOver->ActiveSelf());
  cena.Seconds(0.3f);
  EXPECT_TRUE(gm->telaGameOver->ActiveSelf());
}

// Fast enough to cross the floating origin three times in about a minute of play.
TEST_F(CenaCorrida, DistanceStaysContinuousAcrossSeveralShifts) {
  // The limit is raised together with the speed, so the run goes at 45 from the start.
  gm->velocidadeMaxima = 45;
  gm->velocidade = 45;
  // A run of 3000 units nobody catches: the segments keep no kids.
  for (const auto& c : gm->cenariosInstanciados) c->inimigos.clear();
  engine::Node* bloco = &gm->cenarioMenu->GetNode();
  // The id is kept because the block is destroyed during the run: looking up an id then gives
  // null, while the pointer would dangle.
  const engine::ObjectId idBloco = bloco->GetId();
  gm->Iniciar();
  AteCorrer();
  float anterior = gm->GetDistanciaCorrida();
  int deslocamentos = 0;
  float maiorPasso = 0;
  // 30 frames a second: the same run in half the frames (this is the slowest test under ASan).
  for (int i = 0; i < 30 * 80 && gm->nResetsDistancia < 3; ++i) {
    // The loop allows 2400 steps, or 80 seconds. At 45 units a second, 3000 units take about 67,
    // so the third shift normally ends it first.
    cena.World().Step(1.0f / 30);
    // Frames with a shift are measured too, so a shift that moved the animal back without adding
    // to the distance would appear here as a huge step.
    maiorPasso = std::max(maiorPasso, std::abs(gm->GetDistanciaCorrida() - anterior));
    anterior = gm->GetDistanciaCorrida();
    if (gm->nResetsDistancia != deslocamentos) {
      deslocamentos = gm->nResetsDistancia;
      // After a shift the second segment in the list sits at the origin, with the animal close to
      // it.
      EXPECT_FLOAT_EQ(gm->cenariosInstanciados[1]->GetNode().Position().z, 0) << "shift " << deslocamentos;
      EXPECT_LT(gm->jogador->Position().z, 5.0f);
      EXPECT_EQ(engine::Object::Lookup(idBloco), nullptr);
    }
  }
  EXPECT_EQ(deslocamentos, 3);
  // Never a jump: about 46 / 30 per frame, half as much again while a cape from the street flies.
  EXPECT_LT(maiorPasso, 46 * PlayerController::GetInstance()->multiplicadorVelAereo / 30 + 0.1f);
  EXPECT_GE(gm->GetDistanciaCorrida(), 3000);
  // The run controller and the animal step in no fixed order: the distance may lag one frame.
  EXPECT_NEAR(gm->GetDistanciaCorrida(), 3000 + gm->jogador->Position().z, 2.0f);
}

TEST_F(CenaCorrida, AnotherLevelReloadsOnceAndStartsByItself) {
  const int cargas = cena.World().SceneLoads();
  // Level 2 differs from the loaded level 1, so Iniciar reloads the scene instead of starting the
  // flight.
  GameManager::SetCenario(*ConfigsGeraisHelper::ObterConfigs()->ObterCenarioPorID(2));
  gm->Iniciar();
  cena.Frames(2);
  EXPECT_EQ(cena.World().SceneLoads(), cargas + 1);
  GameManager* novo = GameManager::GetInstance();
  ASSERT_NE(novo, nullptr);
  EXPECT_EQ(GameManager::idCenarioCarregado, 2);
  EXPECT_EQ(novo->prefabCenario, "Cenarios/parque");
  EXPECT_FALSE(GameManager::trocouCenario);
  // Nobody calls Iniciar on the new controller; the run has to start from what the static state
  // carried across the load.
  cena.Seconds(8);
  EXPECT_TRUE(novo->Inicializado());
  EXPECT_EQ(novo->asTrilha->clip, "trilhaParque");
  // Still one load after eight seconds: the level change was used up and does not trigger another
  // reload.
  EXPECT_EQ(cena.World().SceneLoads(), cargas + 1);
}

TEST_F(CenaCorrida, RestartFromThePauseMenuStartsANewRun) {
  gm->Iniciar();
  AteCorrer();
  cena.Seconds(3);
  // Pausing first makes the time scale check below meaningful, since the restart has to bring it
  // back to 1.
  gm->PauseToggle();
  gm->RecomecarPartida();
  cena.Frames(2);
  EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);
  GameManager* novo = GameManager::GetInstance();
  ASSERT_NE(novo, nullptr);
  // The flag is static and outlives the scene, so the new controller must clear it once it has
  // been acted on.
  EXPECT_FALSE(GameManager::jogarDeNovo);
  cena.Seconds(8);
  EXPECT_TRUE(novo->Inicializado());
  EXPECT_LT(novo->GetDistanciaCorrida(), 120);
}

TEST_F(CenaCorrida, OneInterfaceSoundsObjectAcrossReloads) {
  AudioHelper* primeiro = AudioHelper::GetInstance();
  ASSERT_NE(primeiro, nullptr);
  for (int i = 0; i < 3; ++i) {
    cena.World().LoadScene(GameManager::kCenaJogo);
    cena.Frames(2);
    std::vector<AudioHelper*> vivos;
    cena.World().FindComponents(vivos);
    ASSERT_EQ(vivos.size(), 1u);
    EXPECT_EQ(vivos[0], primeiro);
  }
}

}  // namespace
}  // namespace game
