// The player's components in the real scene, driven as a player (or a script) would.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

// Runs the whole scene without a window and drives it by text commands (touches, keys, button
// clicks, waits) or direct calls, then reads the player's singletons and nodes. Tests on the
// fixture share one scene per test, and IniciarCorrida must run before gm, pc or ps is used, since
// it fills them. The jump-height test builds its own scenes through Saltar instead, because each
// needs its own time step. Most checks compare a value before and after some frames, so the order
// of reading, acting and stepping matters.
class JogadorNaCena : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    engine::Log::ClearMemory();
  }
  // A run from play-again: the intro flight, then the countdown while the animal runs.
  void IniciarCorrida() {
    // With no frame run yet, the static flag is set before the scene's first step and leads
    // straight into a run. Once frames have passed, as after a test in the menu, the run is
    // started on the live GameManager.
    if (cena.World().Time().FrameCount() == 0)
      Ok(cena.Run("set static GameManager.jogarDeNovo true"));
    else if (GameManager* g = GameManager::GetInstance())
      g->Iniciar();  // from the menu, as the play button does
    Ok(cena.Run("until GameManager.inicializado == true 10"));
    gm = GameManager::GetInstance();
    pc = PlayerController::GetInstance();
    ps = PlayerStatus::GetInstance();
    ASSERT_TRUE(gm && pc && ps);
    cena.Frames(2);
  }
  // rfind with position 0 only matches at the start, so this is a prefix test. A failed reply
  // prints whole and the test carries on.
  static void Ok(const std::string& resposta) {
    EXPECT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << resposta;
  }
  engine::Vec3 Posicao() const { return pc->GetNode().Position(); }

  testsupport::CenaHeadless cena;
  GameManager* gm = nullptr;
  PlayerController* pc = nullptr;
  PlayerStatus* ps = nullptr;
};

TEST_F(JogadorNaCena, ARunStartsOnTheStickWithTheDefaultAnimalRunningAtTheRunSpeed) {
  IniciarCorrida();
  EXPECT_EQ(PlayerController::tipoInput, TipoInput::JOYSTICK_VIRTUAL);
  EXPECT_TRUE(pc->GetControlavel());
  ASSERT_TRUE(ps->TemAnimalSelecionado());
  EXPECT_EQ(ps->GetTipoAnimalSelecionado(), TipoAnimal::CAO);
  ASSERT_NE(pc->GetAnimator(), nullptr);
  EXPECT_EQ(pc->GetAnimator(), ps->GetAnimalSelecionado()->animator.Get());

  const float z0 = Posicao().z;
  cena.Frames(60);
  // Sixty frames are one second at this scene's step, so the distance covered should equal the
  // speed in units per second.
  EXPECT_NEAR(Posicao().z - z0, gm->ObterVelocidade(), 0.5f);
  EXPECT_FLOAT_EQ(Posicao().x, 0) << "no touch: straight on";
  EXPECT_NEAR(pc->GetAnimator()->GetFloat("velocidade"), gm->ObterVelocidade(), 0.05f);
  engine::Node* sombra = pc->sombra.Get();
  ASSERT_NE(sombra, nullptr);
  EXPECT_FLOAT_EQ(sombra->Position().y, 0.01f);
  EXPECT_FLOAT_EQ(sombra->Position().z, Posicao().z);
}

TEST_F(JogadorNaCena, TheStickSteersFromTheLeftHalfAndLetsGoWithTheFinger) {
  IniciarCorrida();
  Ok(cena.Run("touch 3 200 200 began"));
  EXPECT_FALSE(cena.World().FindPath("Jogo/Canvas")->FindDeep("labelsInstrutivos")->ActiveSelf())
      << "the first stick touch hides the instructions";
  // The finger moves 100 pixels right of where it came down. The knob's radius is 80, so the axis
  // clamps to exactly 1.
  Ok(cena.Run("touch 3 300 200 moved"));
  cena.Frames(30);
  EXPECT_FLOAT_EQ(JoystickVirtual::GetInputX(), 1);
  EXPECT_GT(Posicao().x, 1);
  Ok(cena.Run("touch 3 300 200 ended"));
  EXPECT_EQ(JoystickVirtual::GetInputX(), 0);
  const float x = Posicao().x;
  cena.Frames(20);
  // No sideways speed may be left over after the release, so x has to stay put for all 20 frames.
  EXPECT_FLOAT_EQ(Posicao().x, x);

  Ok(cena.Run("touch 4 1000 200 began"));  // right half: the jump button's side
  cena.Frames(5);
  EXPECT_FALSE(JoystickVirtual::GetInstance()->moverJostick);
}

TEST_F(JogadorNaCena, SpaceJumpsOffTheGroundOnlyAndStaminaRefillsToTheCeiling) {
  IniciarCorrida();
  Ok(cena.Run("key Space tap"));
  // A jump costs 20 of the full 100. The tolerance leaves room for the refill that starts at once.
  EXPECT_NEAR(ps->ObterEstamina(), 80, 0.5f);
  cena.Frames(10);
  EXPECT_GT(Posicao().y, 0.5f);
  const float antes = ps->ObterEstamina();
  Ok(cena.Run("key Space tap"));
  // Stamina may only have grown since the first jump; a second charged jump would put it about 20
  // lower.
  EXPECT_GE(ps->ObterEstamina(), antes) << "a press in the air is discarded";
  Ok(cena.Run("until PlayerStatus.estamina == 100 10"));
  // Refilling goes on being possible for half a second after the bar is full, which would show a
  // value above 100.
  cena.Frames(30);
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), 100);
}

TEST_F(JogadorNaCena, ButtonSchemeChosenByTheDriverSteersAndJumps) {
  IniciarCorrida();
  Ok(cena.Run("set static PlayerController.tipoInput 3"));
  cena.Frames(1);
  Ok(cena.Run("press btDireita"));
  cena.Frames(20);
  EXPECT_GT(Posicao().x, 0.5f);
  Ok(cena.Run("release btDireita"));
  const float x = Posicao().x;
  Ok(cena.Run("press btEsquerda"));
  cena.Frames(5);
  EXPECT_LT(Posicao().x, x);
  Ok(cena.Run("release btEsquerda"));
  Ok(cena.Run("click btPular"));
  // The jump leaves about 80; the limit of 90 tells it from an uncharged press even after some
  // refill.
  EXPECT_LT(ps->ObterEstamina(), 90);
}

TEST_F(JogadorNaCena, PauseZeroesTheInputAndKeepsAPendingJumpPress) {
  IniciarCorrida();
  Ok(cena.Run("until GameManager.contagemRegressivaInicio == 0 5"));
  Ok(cena.Run("touch 3 200 200 began"));
  // A 60 pixel drag over the 80 pixel radius gives 0.75, clear of the 0.5 asked for below.
  Ok(cena.Run("touch 3 260 200 moved"));
  ASSERT_GT(JoystickVirtual::GetInputX(), 0.5f);
  Ok(cena.Run("click btPausa"));
  ASSERT_TRUE(gm->JogoEmPausa());
  // Finger 3 never ended, so the zero comes from the pause and not from a release.
  EXPECT_EQ(JoystickVirtual::GetInputX(), 0) << "a pause lets go of the stick";
  EXPECT_EQ(pc->GetInputX(), 0);
  const float estamina = ps->ObterEstamina();
  // The press is only stored in btPular. For the 30 paused frames it must be neither spent nor
  // dropped, and stamina must neither fall nor refill.
  pc->BtPular();
  cena.Frames(30);
  EXPECT_TRUE(pc->btPular);
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), estamina);
  Ok(cena.Run("click btPausa"));
  ASSERT_FALSE(gm->JogoEmPausa());
  cena.Frames(1);
  EXPECT_FALSE(pc->btPular);
  // The jump costs 20; asking for a drop of just over 15 allows for a little refill in the same
  // frame.
  EXPECT_LT(ps->ObterEstamina(), estamina - 15) << "the kept press jumped after the pause";
}

TEST_F(JogadorNaCena, DustCloudCoversTheAnimalAndGoesAfterItsShrinkClip) {
  IniciarCorrida();
  engine::Node* nuvem = ps->nuvemPoeira.Get();
  engine::Node* mesh = ps->meshPersonagem.Get();
  ASSERT_TRUE(nuvem && mesh);
  ps->ToggleNuvemPoeira(true);
  EXPECT_TRUE(nuvem->ActiveSelf());
  EXPECT_FALSE(mesh->ActiveSelf());
  cena.Frames(60);
  ps->ToggleNuvemPoeira(false);
  EXPECT_TRUE(mesh->ActiveSelf());
  cena.Frames(24);  // 0.4 s of "poeiraReduzir" (0.5 s)
  EXPECT_TRUE(nuvem->ActiveSelf());
  // 24 + 8 = 32 frames is about 0.53 s, just past the 0.5 s clip, so the cloud must be gone by
  // now.
  cena.Frames(8);
  EXPECT_FALSE(nuvem->ActiveSelf());
}

TEST_F(JogadorNaCena, TappingTheAnimalReactsInTheMenuOnly) {
  // These frames keep the scene in the menu and make the frame count non-zero, so IniciarCorrida
  // below starts the run from the menu.
  cena.Frames(5);
  Ok(cena.Run("tap Jogador"));
  EXPECT_TRUE(engine::Log::Contains("clicou no personagem"));
  IniciarCorrida();
  // The menu tap already logged this line, so the memory is emptied or the last check would find
  // the old one.
  engine::Log::ClearMemory();
  cena.Run("tap Jogador");  // the run camera may or may not see it; either way no reaction
  EXPECT_FALSE(engine::Log::Contains("clicou no personagem"));
}

// One press or two close together, at a frame rate: how high the animal rose and what it cost.
struct Salto {
  float altura = 0;
  float estaminaGasta = 0;
};
// An intervalo of 0 means a single press; otherwise the second press comes that many frames after
// the first. Each call owns a fresh scene, so no stamina or height carries over between cases.
Salto Saltar(float fps, int intervalo) {
  testsupport::CenaHeadless::Opcoes opcoes;
  opcoes.dt = 1.0f / fps;
  testsupport::CenaHeadless cena(opcoes);
  EXPECT_TRUE(cena.Ok()) << cena.Error();
  cena.Run("set static GameManager.jogarDeNovo true");
  cena.Run("until GameManager.inicializado == true 10");
  cena.Seconds(0.5f);  // settled on the street
  PlayerController* pc = PlayerController::GetInstance();
  PlayerStatus* ps = PlayerStatus::GetInstance();
  // ASSERT macros need a void function, so the failure is recorded by hand and a zero result
  // returned.
  if (!pc || !ps) {
    ADD_FAILURE() << "no player";
    return {};
  }
  engine::Node& jogador = pc->GetNode();
  const float y0 = jogador.Position().y;
  const float estamina0 = ps->ObterEstamina();
  float topo = y0;
  pc->BtPular();
  for (int i = 0; i < intervalo; ++i) {
    cena.Frames(1);
    topo = std::max(topo, jogador.Position().y);
  }
  if (intervalo > 0) pc->BtPular();
  // The frame lets the last press be handled before stamina is read. Reading it later would let
  // the refill hide part of the cost.
  cena.Frames(1);
  Salto s;
  s.estaminaGasta = estamina0 - ps->ObterEstamina();
  // Two seconds at any rate: 60 frames at 30 fps, 288 at 144 fps. The peak is sampled after each
  // one.
  for (int i = 0; i < static_cast<int>(2 * fps); ++i) {
    cena.Frames(1);
    topo = std::max(topo, jogador.Position().y);
  }
  s.altura = topo - y0;
  return s;
}

TEST(SaltoDoJogador, OneJumpIsAsHighAtAnyFrameRateAndASecondPressWhileRisingIsLost) {
  const float fpsCasos[] = {30, 60, 144};
  float alturaDe60 = 0;
  for (float fps : fpsCasos) {
    const Salto um = Saltar(fps, 0);
    EXPECT_GT(um.altura, 1.0f) << fps << " fps";
    EXPECT_LT(um.altura, 1.25f) << fps << " fps";
    EXPECT_NEAR(um.estaminaGasta, 20, 0.5f) << fps << " fps";
    if (fps == 60) alturaDe60 = um.altura;
    // A double tap one to four frames apart: the ground ray still reaches the street then.
    for (int intervalo : {1, 2, 4}) {
      const Salto dois = Saltar(fps, intervalo);
      EXPECT_NEAR(dois.altura, um.altura, 0.02f)
          << fps << " fps, second press " << intervalo << " frames later";
      // A second paid jump would show about 40 here. The tolerance is wider than for one press
      // because stamina refills during the gap.
      EXPECT_NEAR(dois.estaminaGasta, 20, 1.0f)
          << fps << " fps, second press " << intervalo << " frames later";
    }
  }
  // The 30 fps case runs before the 60 fps height is known, so the comparison across rates needs
  // this second pass.
  for (float fps : fpsCasos) EXPECT_NEAR(Saltar(fps, 0).altura, alturaDe60, 0.02f) << fps << " fps";
}

}  // namespace
}  // namespace game
