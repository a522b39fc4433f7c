/*
 * Checks pausing, the game over and the stamina regain in MundoCorrida's small world. The tests
 * bring the run past its intro, mostly through Correr, then act through the back key or by calling
 * GameManager directly, and read the result from the controller, the time scale and the engine
 * log. Where sounds matter, the log is emptied just before the action, so the lines taken
 * afterwards belong to that action alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "tests/game/run/mundo_corrida.h"

namespace game {
namespace {

using testsupport::MundoCorrida;

// Compares with the start of the line, and the space after the clip name stops a longer name from
// matching: "somPausa" would not be found in a line for a clip called "somPausa2".
bool Tocou(const std::vector<std::string>& linhas, const std::string& clip) {
  for (const std::string& l : linhas)
    if (l.rfind("audio play " + clip + " ", 0) == 0) return true;
  return false;
}

bool Contem(const std::vector<std::string>& linhas, const std::string& trecho) {
  for (const std::string& l : linhas)
    if (l.find(trecho) != std::string::npos) return true;
  return false;
}

// A run past its intro, with the music playing.
void Correr(MundoCorrida& m) {
  // One frame runs first so that the controller has started before Iniciar is called.
  m.Frames(1);
  m.Gm().Iniciar();
  // The cap of 600 frames at 1/60 s is 10 s of intro; past it the assertion fails instead of the
  // loop hanging.
  for (int i = 0; i < 600 && !m.Gm().Inicializado(); ++i) m.Frames(1);
  ASSERT_TRUE(m.Gm().Inicializado());
}

TEST(CorridaPausa, BackKeyPausesAndResumesWithItsSounds) {
  MundoCorrida m;
  Correr(m);
  GameManager& gm = m.Gm();
  // Inicializado is already true while the countdown still runs, so this test pauses in that
  // stretch and can watch the countdown hold.
  ASSERT_TRUE(gm.IntroEmCurso());  // still counting down
  engine::Log::TakeLines();
  m.Voltar();
  m.Frames(1);
  std::vector<std::string> linhas = engine::Log::TakeLines();
  EXPECT_TRUE(gm.JogoEmPausa());
  EXPECT_FLOAT_EQ(m.World().Time().TimeScale(), 0.0001f);
  EXPECT_TRUE(Tocou(linhas, "somPausa"));
  EXPECT_TRUE(Contem(linhas, "audio pause voice="));
  EXPECT_TRUE(gm.asTrilha->IsPaused());

  // Game time stands still: the countdown holds.
  const int contagem = gm.ObterContagemRegressiva();
  // At a scale of 0.0001, these 4 s of real time are only 0.0004 s of game time, far too little to
  // move the countdown.
  m.Frames(240);
  EXPECT_EQ(gm.ObterContagemRegressiva(), contagem);

  m.Voltar();
  m.Frames(2);
  linhas = engine::Log::TakeLines();
  EXPECT_FALSE(gm.JogoEmPausa());
  EXPECT_FLOAT_EQ(m.World().Time().TimeScale(), 1);
  EXPECT_TRUE(Tocou(linhas, "somRetomar"));
  EXPECT_TRUE(Contem(linhas, "audio resume voice="));
  EXPECT_TRUE(gm.asTrilha->IsPlaying());
}

TEST(CorridaPausa, BackKeyDoesNothingDuringTheIntroOrAfterTheGameOver) {
  {
    MundoCorrida m;
    m.Frames(1);
    m.Gm().Iniciar();
    m.Frames(6);
    // Guards the setup: seven frames in all must leave the run still in its intro flight, or the
    // key press would test something else.
    ASSERT_FALSE(m.Gm().Inicializado());
    m.Voltar();
    m.Frames(2);
    EXPECT_FALSE(m.Gm().JogoEmPausa()) << "intro";
    EXPECT_FLOAT_EQ(m.World().Time().TimeScale(), 1) << "intro";
  }
  {
    MundoCorrida m;
    Correr(m);
    m.Gm().GameOver();
    m.Voltar();
    m.Frames(2);
    EXPECT_FALSE(m.Gm().JogoEmPausa()) << "game over";
    EXPECT_FLOAT_EQ(m.World().Time().TimeScale(), 1) << "game over";
  }
}

TEST(CorridaPausa, PauseToggleAfterTheGameOverChangesNothing) {
  for (bool pausadoAntes : {false, true}) {
    MundoCorrida m;
    Correr(m);
    GameManager& gm = m.Gm();
    if (pausadoAntes) gm.PauseToggle();
    gm.GameOver();
    const float escala = m.World().Time().TimeScale();
    // Emptied after GameOver, so only sounds caused by the toggle itself can fail the check below.
    engine::Log::TakeLines();
    gm.PauseToggle();
    EXPECT_FALSE(gm.JogoEmPausa()) << "the game over left the pause";
    EXPECT_EQ(m.World().Time().TimeScale(), escala);
    EXPECT_EQ(escala, 1);
    const std::vector<std::string> linhas = engine::Log::TakeLines();
    EXPECT_FALSE(Tocou(linhas, "somPausa") || Tocou(linhas, "somRetomar")) << pausadoAntes;
  }
}

TEST(CorridaPausa, RestartAndBackToMenuRestoreTimeAndReload) {
  struct Caso {
    const char* nome;
    void (GameManager::*operacao)();
    bool jogarDeNovo;
  };
  const Caso casos[] = {{"restart", &GameManager::RecomecarPartida, true},
                        {"menu", &GameManager::VoltarAoMenu, false}};
  for (const Caso& caso : casos) {
    MundoCorrida m;
    Correr(m);
    // Starting from a pause makes the time scale check meaningful, since the operation has to
    // bring it back to 1.
    m.Gm().PauseToggle();
    (m.Gm().*caso.operacao)();
    EXPECT_FLOAT_EQ(m.World().Time().TimeScale(), 1) << caso.nome;
    EXPECT_FALSE(m.Gm().JogoEmPausa()) << caso.nome;
    EXPECT_EQ(GameManager::jogarDeNovo, caso.jogarDeNovo) << caso.nome;
    // No frame is stepped after the operation, so the reload is still pending and m.Gm() still
    // refers to the old scene's controller.
    EXPECT_TRUE(m.World().SceneLoadPending()) << caso.nome;
  }
}

TEST(CorridaFimDeJogo, GameOverPlaysTheEndMusicAndShowsTheScreenAfterFiveSeconds) {
  MundoCorrida m;
  Correr(m);
  GameManager& gm = m.Gm();
  // Puts the camera far behind so that its approach can be measured.
  m.CameraCorrida().SetPosition({0, 3, -30});
  engine::Log::TakeLines();
  gm.GameOver();
  const std::vector<std::string> linhas = engine::Log::TakeLines();
  EXPECT_TRUE(gm.DeuGameOver());
  EXPECT_TRUE(Contem(linhas, "pc "));
  EXPECT_TRUE(Tocou(linhas, "trilhaFimDeJogo"));
  EXPECT_TRUE(Contem(linhas, "audio play trilhaFimDeJogo voice=") && Contem(linhas, "loop=0"));
  EXPECT_FALSE(gm.asTrilha->loop);

  const float antes = glm::distance(m.CameraCorrida().Position(), m.Jogador().Position());
  // 290 frames are 4.83 s, just short of the five seconds; the 15 more below make 5.08 s, just
  // past them.
  m.Frames(60 * 4 + 50);  // 4.83 s
  EXPECT_FALSE(gm.telaGameOver->ActiveSelf());
  const float depois = glm::distance(m.CameraCorrida().Position(), m.Jogador().Position());
  EXPECT_LT(depois, antes);  // the camera closes in on the animal
  EXPECT_GE(depois, 4.9f);   // but stops about 5 units away
  m.Frames(15);
  EXPECT_TRUE(gm.telaGameOver->ActiveSelf());
}

// Exactly 0 hitpoints counts as caught; without an advertising policy the run ends at once.
TEST(CorridaFimDeJogo, CaughtWithoutAdsEndsTheRun) {
  for (int hp : {1, 0, -1}) {
    MundoCorrida m;
    // Added before the run starts so that the controller picks it up; the assertion on ps confirms
    // that it did.
    auto* status = m.Jogador().AddComponent<PlayerStatus>();
    Correr(m);
    ASSERT_EQ(m.Gm().ps.Get(), status);
    status->hitpoints = hp;
    m.Frames(1);
    EXPECT_EQ(m.Gm().DeuGameOver(), hp <= 0) << hp;
    EXPECT_FALSE(m.Gm().ReviverAberto()) << hp;
  }
}

TEST(CorridaFimDeJogo, StaminaRegainsAtTheStatusRate) {
  MundoCorrida m;
  auto* status = m.Jogador().AddComponent<PlayerStatus>();
  Correr(m);
  status->estamina = 10;
  status->taxaRegenEstamina = 6;
  // 30 frames of 0.1 s are 3 s, so 6 per second adds 18 to the initial 10, giving 28.
  m.Frames(30, 0.1f);
  EXPECT_NEAR(status->ObterEstamina(), 28, 1e-3);
}

}  // namespace
}  // namespace game
