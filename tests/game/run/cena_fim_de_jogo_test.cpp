// The end of a run and the reloads after it, in the real scene headless: however the animal is
// caught, the game over plays at normal time, and every scene the run leaves for starts at a time
// scale of 1.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

using testsupport::CenaHeadless;

constexpr const char* kOk = "{\"ok\":true";

// A run under way, past the intro flight and its countdown.
void Correr(CenaHeadless& cena) {
  cena.Frames(2);
  GameManager::GetInstance()->Iniciar();
  ASSERT_EQ(cena.Run("until GameManager.inicializado == true 10").rfind(kOk, 0), 0u);
  cena.Seconds(3.2f);
  ASSERT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::CORRENDO);
}

void Pegar() { PlayerStatus::GetInstance()->hitpoints = 0; }

void TeclaVoltar(CenaHeadless& cena) {
  auto* input = cena.World().GetSystem<engine::Input>();
  input->QueueKey(engine::Key::ESCAPE, true);
  input->QueueKey(engine::Key::ESCAPE, false);
}

TEST(CenaFimDeJogo, CaughtWhilePausedOrOnTheBackKeysFrameEndsTheRunAtNormalTime) {
  struct Caso {
    const char* nome;
    std::function<void(CenaHeadless&)> pegar;  // leaves the catch for the next frame to find
  };
  const Caso casos[] = {
      {"caught on the frame the back key is pressed",
       [](CenaHeadless& cena) {
         TeclaVoltar(cena);
         Pegar();
       }},
      {"caught while paused by the back key",
       [](CenaHeadless& cena) {
         TeclaVoltar(cena);
         cena.Frames(2);
         ASSERT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::PAUSADO);
         Pegar();
       }},
      {"caught while paused by the pause button",
       [](CenaHeadless& cena) {
         ASSERT_EQ(cena.Run("click btPausa").rfind(kOk, 0), 0u);
         ASSERT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::PAUSADO);
         Pegar();
       }},
      {"the run ended while paused, as the revive flow ends it",
       [](CenaHeadless&) {
         GameManager::GetInstance()->PauseToggle();
         GameManager::GetInstance()->GameOver();
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Correr(cena);
    GameManager* gm = GameManager::GetInstance();
    caso.pegar(cena);
    cena.Frames(1);
    EXPECT_EQ(gm->Fase(), FaseCorrida::FIM);
    EXPECT_FALSE(gm->JogoEmPausa());
    EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);

    // The pause button and the back key change nothing more.
    TeclaVoltar(cena);
    cena.Frames(2);
    EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);

    // The game-over screen opens five seconds of game time after the catch.
    cena.Seconds(4.6f);
    EXPECT_FALSE(gm->telaGameOver->ActiveSelf());
    cena.Seconds(0.5f);
    EXPECT_TRUE(gm->telaGameOver->ActiveSelf());
    EXPECT_FALSE(cena.World().FindUniqueName("panelMenuPausa")->ActiveInHierarchy());
  }
}

TEST(CenaFimDeJogo, RestartAndBackToMenuReloadAtTimeScaleOne) {
  enum class Antes { CORRENDO, PAUSADO, FIM, FIM_PAUSADO };
  struct Caso {
    const char* nome;
    Antes antes;
    bool recomecar;  // else back to the menu
  };
  const Caso casos[] = {
      {"restart from the pause panel", Antes::PAUSADO, true},
      {"menu from the pause panel", Antes::PAUSADO, false},
      {"restart while running", Antes::CORRENDO, true},
      {"menu while running", Antes::CORRENDO, false},
      {"restart after the game over", Antes::FIM, true},
      {"menu after the game over", Antes::FIM, false},
      {"restart after a game over while paused", Antes::FIM_PAUSADO, true},
      {"menu after a game over while paused", Antes::FIM_PAUSADO, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Correr(cena);
    GameManager* gm = GameManager::GetInstance();
    if (caso.antes == Antes::PAUSADO || caso.antes == Antes::FIM_PAUSADO) gm->PauseToggle();
    if (caso.antes == Antes::FIM || caso.antes == Antes::FIM_PAUSADO) {
      Pegar();
      cena.Frames(1);
      ASSERT_TRUE(gm->DeuGameOver());
    }
    const int cargas = cena.World().SceneLoads();
    if (caso.recomecar)
      gm->RecomecarPartida();
    else
      gm->VoltarAoMenu();
    cena.Frames(1);
    ASSERT_EQ(cena.World().SceneLoads(), cargas + 1);
    EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);
    GameManager* novo = GameManager::GetInstance();
    ASSERT_NE(novo, nullptr);
    EXPECT_FALSE(novo->JogoEmPausa());
    cena.Seconds(8);
    EXPECT_EQ(novo->Fase(), caso.recomecar ? FaseCorrida::CORRENDO : FaseCorrida::MENU);
  }
}

// Whatever the time scale when a scene load was asked for, the new scene starts at normal time.
TEST(CenaFimDeJogo, ASceneStartsAtTimeScaleOne) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  cena.World().Time().SetTimeScale(GameManager::kEscalaTempoPausa);
  cena.World().LoadScene(GameManager::kCenaJogo);
  cena.Frames(1);
  EXPECT_FLOAT_EQ(cena.World().Time().TimeScale(), 1);
}

}  // namespace
}  // namespace game
