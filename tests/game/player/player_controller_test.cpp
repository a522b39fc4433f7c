/*
 * Runs the player controller in a small simulated world and checks how input becomes steering,
 * jumps, movement and animator state. Most tests choose a scheme with Correr, feed touches, keys,
 * buttons, an axis or tilt, advance frames with Passo, and then read GetInputX, GetInputY or the
 * resulting transforms. Queued input needs a Passo before it can be read, so the order is queue,
 * step, check, release. Where a frame would move the animal or use up the jump press before the
 * test reads it, gm->inicializado is cleared after Correr.
 */
#include "game/player/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/player/mundo_jogador.h"

namespace game::jogador_test {
namespace {

using engine::TouchPhase;

// ---- steering input of each scheme ----

TEST_F(MundoJogador, HoldSchemeSteersFromTheOuterThirds) {
  // The cases take the screen as 1000 wide. Both edges belong to the steering zones: 660 already
  // gives 1 and 330 already gives -1, while 655 gives 0.
  Correr(TipoInput::SEGURAR);
  struct Caso {
    const char* nome;
    float x;
    float esperado;
  } casos[] = {
      {"far right", 950, 1}, {"at 0.66 of the width", 0.66f * 1000, 1},  {"just inside the middle", 655, 0},
      {"middle", 500, 0},    {"at 0.33 of the width", 0.33f * 1000, -1}, {"far left", 20, -1},
  };
  // Each case lifts finger 0 again, so the next BEGAN is a fresh touch. The 0 after the release is
  // a rule of this scheme: no touch means no steering, whereas the drag scheme holds its last
  // target.
  for (const Caso& c : casos) {
    Tocar(0, {c.x, 250}, TouchPhase::BEGAN);
    Passo();
    EXPECT_EQ(pc->GetInputX(), c.esperado) << c.nome;
    Tocar(0, {c.x, 250}, TouchPhase::ENDED);
    Passo(2);
    EXPECT_EQ(pc->GetInputX(), 0) << c.nome << ", released";
  }
}

TEST_F(MundoJogador, DragSchemeMapsThePointerAcrossTheStreetAndKeepsTheLastTarget) {
  Correr(TipoInput::ARRASTAR);
  EXPECT_EQ(pc->GetInputX(), 0) << "before the first touch the target is the middle";
  struct Caso {
    float x;
    float esperado;
  } casos[] = {{0, -2}, {250, -1}, {500, 0}, {750, 1}, {1000, 2}};
  // With limits -2 and 2 the pointer maps linearly: x = 250 gives -2 + 4 · 250/1000 = -1. Lifting
  // the finger changes neither GetInputX nor ultimoMouseX, because the value is a place on the
  // street to go to and not a direction.
  for (const Caso& c : casos) {
    Tocar(0, {c.x, 100}, TouchPhase::BEGAN);
    Passo();
    EXPECT_FLOAT_EQ(pc->GetInputX(), c.esperado) << "pointer at " << c.x;
    Tocar(0, {c.x, 100}, TouchPhase::ENDED);
    Passo(2);
    EXPECT_FLOAT_EQ(pc->GetInputX(), c.esperado) << "released at " << c.x;
    EXPECT_FLOAT_EQ(pc->ultimoMouseX, c.esperado);
  }
  // Asymmetric limits: L + 2H·x/width, clamped into [L, H].
  gm->limiteHorizontal = {-1, 3};
  // At the right edge -1 + 6 · 1 = 5, which the clamp brings down to 3.
  Tocar(0, {1000, 100}, TouchPhase::BEGAN);
  Passo();
  EXPECT_FLOAT_EQ(pc->GetInputX(), 3);
  // Here -1 + 6 · 0.1 = -0.4 lies inside the limits, so the clamp plays no part. This is the check
  // that tells 2H from H - L as the span, which would give -1 + 4 · 0.1 = -0.6.
  Tocar(0, {100, 100}, TouchPhase::MOVED);
  Passo();
  EXPECT_FLOAT_EQ(pc->GetInputX(), -0.4f);
}

TEST_F(MundoJogador, TiltSchemeGivesTwiceTheNormalizedSideways) {
  Correr(TipoInput::ACELEROMETRO);
  struct Caso {
    engine::Vec3 a;
    float esperado;
  } casos[] = {{{0, 0, -1}, 0},
               {{1, 0, 0}, 2},
               {{0.5f, 0, -0.5f}, std::sqrt(2.0f)},
               {{-0.3f, 0, 0}, -2},
               {{0, 0, 0}, 0}};
  // The expected value is 2 · x / |a|. For (0.5, 0, -0.5) the length is 0.7071, so 2 · 0.5 /
  // 0.7071 = 1.414; for (-0.3, 0, 0) the strength cancels out and leaves -2. The zero vector has
  // no direction and must give 0, not the result of a division by zero.
  for (const Caso& c : casos) {
    input->QueueAcceleration(c.a);
    Passo();
    EXPECT_NEAR(pc->GetInputX(), c.esperado, 1e-5f) << c.a.x << "," << c.a.y << "," << c.a.z;
  }
}

TEST_F(MundoJogador, ButtonSchemeRightWinsAndKeysFillIn) {
  Correr(TipoInput::BOTOES);
  struct Caso {
    bool esq, dir;
    engine::Key tecla;
    float esperado;
  } casos[] = {
      {false, false, engine::Key::COUNT, 0}, {true, false, engine::Key::COUNT, -1},
      {false, true, engine::Key::COUNT, 1},  {true, true, engine::Key::COUNT, 1},
      {false, false, engine::Key::LEFT, -1}, {false, false, engine::Key::D, 1},
      {true, false, engine::Key::RIGHT, -1},  // a held button beats the keyboard
  };
  // Key::COUNT stands for "no key" in this table. The keyboard counts only when neither button is
  // held, and with both buttons held right wins.
  for (const Caso& c : casos) {
    pc->ToggleBtEsq(c.esq);
    pc->ToggleBtDir(c.dir);
    if (c.tecla != engine::Key::COUNT) input->QueueKey(c.tecla, true);
    Passo();
    EXPECT_EQ(pc->GetInputX(), c.esperado) << c.esq << c.dir << " key " << engine::KeyName(c.tecla);
    // The key has to come up before the next case, or it would still steer a case that holds no
    // button.
    if (c.tecla != engine::Key::COUNT) input->QueueKey(c.tecla, false);
    Passo();
  }
}

TEST_F(MundoJogador, StickSchemeReadsTheStickThenKeysThenGamepad) {
  Correr(TipoInput::JOYSTICK_VIRTUAL);
  // A NaN stick must count as an untouched one: alone it gives 0, and with D held the key still
  // decides.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Caso {
    const char* nome;
    float stick;
    engine::Key tecla;
    float eixo;
    float esperado;
  } casos[] = {
      {"no touch", 0, engine::Key::COUNT, 0, 0},
      {"stick", 0.4f, engine::Key::COUNT, 0, 0.4f},
      {"not a number", nan, engine::Key::COUNT, 0, 0},
      {"left arrow", 0, engine::Key::LEFT, 0, -1},
      {"A", 0, engine::Key::A, 0, -1},
      {"right arrow", 0, engine::Key::RIGHT, 0, 1},
      {"D", nan, engine::Key::D, 0, 1},
      {"the stick beats the keys", -0.25f, engine::Key::RIGHT, 0, -0.25f},
      {"gamepad stick", 0, engine::Key::COUNT, 0.6f, 0.6f},
      {"keys beat the gamepad", 0, engine::Key::LEFT, 0.6f, -1},
  };
  for (const Caso& c : casos) {
    if (c.tecla != engine::Key::COUNT) input->QueueKey(c.tecla, true);
    input->SetAxis("Horizontal", c.eixo);
    Passo();
    // Set after the frame and read with no step in between, so GetInputX has to look at the stick
    // when it is called. The key, in contrast, was queued before Passo so that it had arrived by
    // now.
    JoystickVirtual::inputX = c.stick;  // no stick in this world: the value is the class-wide one
    EXPECT_FLOAT_EQ(pc->GetInputX(), c.esperado) << c.nome;
    if (c.tecla != engine::Key::COUNT) input->QueueKey(c.tecla, false);
    input->SetAxis("Horizontal", 0);
    Passo();
  }
}

TEST_F(MundoJogador, LimitStopOnlyForAnAnimalPushedBeyondALimitExceptWhenDragging) {
  struct Caso {
    const char* nome;
    TipoInput esquema;
    float x;
    bool direita;  // steer right (else left)
    float esperado;
  } casos[] = {
      {"beyond H, steering out", TipoInput::BOTOES, 2.5f, true, 0},
      {"beyond H, steering back", TipoInput::BOTOES, 2.5f, false, -1},
      {"on H, steering out", TipoInput::BOTOES, 2, true, 1},
      {"beyond L, steering out", TipoInput::BOTOES, -2.5f, false, 0},
      {"on L, steering out", TipoInput::BOTOES, -2, false, -1},
      {"drag beyond H", TipoInput::ARRASTAR, 2.5f, true, 2},
  };
  // The comparison with the limit is strict: at x = 2 steering right still gives 1, at 2.5 it
  // gives 0. Steering back from 2.5 must keep working, or the animal would be stuck outside.
  // Dragging is exempt because its value is a target; the pointer at 1000 yields 2, which already
  // lies on the street.
  for (const Caso& c : casos) {
    Correr(c.esquema);
    gm->inicializado = false;  // hold the animal where the case puts it
    ColocarJogador({c.x, 0, 0});
    pc->ToggleBtDir(c.direita);
    pc->ToggleBtEsq(!c.direita);
    if (c.esquema == TipoInput::ARRASTAR) Tocar(0, {1000, 100}, TouchPhase::BEGAN);
    Passo();
    // The stop depends on the current position, so x is put back in case the frame changed it. The
    // height stays as the frame left it.
    jogador->SetPosition({c.x, jogador->Position().y, 0});
    EXPECT_EQ(pc->GetInputX(), c.esperado) << c.nome;
    if (c.esquema == TipoInput::ARRASTAR) Tocar(0, {1000, 100}, TouchPhase::ENDED);
    Passo(2);
  }
}

TEST_F(MundoJogador, NoInputWhilePausedOrNotControllableAndAPendingJumpPressIsKept) {
  Correr(TipoInput::BOTOES);
  pc->ToggleBtDir(true);
  gm->jogoEmPausa = true;
  pc->BtPular();
  // Five paused frames may neither use the press nor charge stamina for it.
  Passo(5);
  EXPECT_EQ(pc->GetInputX(), 0);
  EXPECT_FALSE(pc->GetInputY());
  EXPECT_TRUE(pc->btPular) << "the press waits for the game to go on";
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), 100);

  gm->jogoEmPausa = false;
  pc->SetControlavel(false);
  // Read without a frame in between: losing control silences both inputs at once, and asking for
  // the jump must not use up the waiting press.
  EXPECT_EQ(pc->GetInputX(), 0);
  EXPECT_FALSE(pc->GetInputY());
  EXPECT_TRUE(pc->btPular);

  pc->SetControlavel(true);
  Passo();
  EXPECT_FALSE(pc->btPular);
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), 80) << "the kept press jumped once the game went on";
}

TEST_F(MundoJogador, TapSchemesJumpOnAPressInTheMiddleHalfOnly) {
  struct Caso {
    float x;
    bool esperado;
  } casos[] = {{500, true}, {251, true}, {749, true}, {250, false}, {750, false}, {100, false}, {900, false}};
  // The jump zone is open at both ends: 251 and 749 jump, 250 and 750 do not. The three schemes
  // share it although they steer differently.
  for (TipoInput esquema : {TipoInput::SEGURAR, TipoInput::ARRASTAR, TipoInput::ACELEROMETRO}) {
    Correr(esquema);
    gm->inicializado = false;  // read the input by hand; the frame would take it first
    for (const Caso& c : casos) {
      Tocar(0, {c.x, 250}, TouchPhase::BEGAN);
      Passo();
      EXPECT_EQ(pc->GetInputY(), c.esperado) << static_cast<int>(esquema) << " at " << c.x;
      Passo();
      EXPECT_FALSE(pc->GetInputY()) << "only the frame of the press, at " << c.x;
      Tocar(0, {c.x, 250}, TouchPhase::ENDED);
      Passo(2);
    }
  }
}

// ---- the frame ----

TEST_F(MundoJogador, RunsForwardAndSteersInsideTheLimitsFacingTheInput) {
  Correr(TipoInput::BOTOES, 10);
  pc->ToggleBtDir(true);
  // Sixty frames are one second, so a speed of 10 covers z = 10. Sideways the same speed would go
  // far past 2, which makes the clamp visible. The mesh turns 30 degrees for an input of 1.
  Passo(60);
  EXPECT_NEAR(jogador->Position().z, 10, 1e-3f);
  EXPECT_FLOAT_EQ(jogador->Position().x, 2) << "clamped to H";
  EXPECT_NEAR(mesh->Euler().y, 30, 1e-3f);
  EXPECT_NEAR(animator->GetFloat("velocidade"), 10, 1e-2f);
  EXPECT_FALSE(animator->GetBool("voando"));
  const engine::Vec3 p = jogador->Position();
  EXPECT_FLOAT_EQ(sombra->Position().x, p.x);
  EXPECT_FLOAT_EQ(sombra->Position().y, 0.01f);
  EXPECT_FLOAT_EQ(sombra->Position().z, p.z);

  pc->ToggleBtDir(false);
  pc->ToggleBtEsq(true);
  Passo();
  // Euler angles come back between 0 and 360, so a turn of -30 reads as 330.
  EXPECT_NEAR(mesh->Euler().y, 330, 1e-3f) << "-30 degrees";
  // One frame back from the limit at speed 10: 2 - 10/60 = 1.833.
  EXPECT_NEAR(jogador->Position().x, 2 - 10 * kDt, 1e-4f);
}

TEST_F(MundoJogador, FlightSpeedsUpSteersLessAndMakesTheBodyKinematicUntilItLands) {
  Correr(TipoInput::BOTOES, 10);
  gm->noAr = true;
  pc->ToggleBtDir(true);
  Passo(60);
  EXPECT_NEAR(jogador->Position().z, 15, 1e-2f) << "1.5 times the run speed";
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_TRUE(animator->GetBool("voando"));
  gm->noAr = false;
  // The body changes back in the controller's frame, not when noAr is written, so one step is
  // needed before the check.
  Passo();
  EXPECT_FALSE(rb->isKinematic);
}

TEST_F(MundoJogador, FlightSteeringIsAThirdAndAHalfOfTheInput) {
  Correr(TipoInput::BOTOES, 10);
  gm->noAr = true;
  pc->ToggleBtDir(true);
  Passo(30);  // x = 0.35 · 10 · 1.5 · 0.5 s = 2.625, clamped at 2 — so measure a short flight
  pc->ToggleBtDir(false);
  ColocarJogador({0, 0, 0});
  pc->ToggleBtDir(true);
  // Twelve frames give 0.35 · 10 · 1.5 · 0.2 = 1.05. That is short of the limit 2, so the clamp
  // cannot hide a wrong factor.
  Passo(12);  // 0.2 s
  EXPECT_NEAR(jogador->Position().x, 0.35f * 10 * 1.5f * 0.2f, 1e-3f);
}

TEST_F(MundoJogador, DragSlidesTowardsTheTargetAndStopsOnItWithoutTheFlightFactor) {
  Correr(TipoInput::ARRASTAR, 10);
  Tocar(0, {1000, 100}, TouchPhase::BEGAN);  // target x = 2
  Passo();
  // t = H / |x - target| · v · dt = 2/2 · 10/60; x = 2·t
  EXPECT_NEAR(jogador->Position().x, 2 * (10 * kDt), 1e-4f);
  // The distance cancels out of the slide, so each frame covers H · v · dt = 2 · 10/60 = 0.333 and
  // x = 2 is reached in six frames. Ten more leave a margin and show that it stays there without
  // overshooting.
  Passo(10);
  EXPECT_FLOAT_EQ(jogador->Position().x, 2) << "H · v = 20 units per second reaches the target";
  // The angle comes from the target and not from the remaining distance, so the animal still faces
  // 2 · 30 = 60 degrees after it has arrived.
  EXPECT_NEAR(mesh->Euler().y, 60, 1e-3f) << "faces 30 degrees per unit of the target x";

  gm->noAr = true;
  const float z0 = jogador->Position().z;
  Passo(60);
  EXPECT_NEAR(jogador->Position().z - z0, 10, 1e-3f) << "no flight factor under the drag scheme";
}

TEST_F(MundoJogador, FallGuardPutsTheAnimalBackAboveTheStreet) {
  // Speed 0 keeps the run from changing z, so the guard alone accounts for the new position: only
  // the height changes.
  Correr(TipoInput::JOYSTICK_VIRTUAL, 0);
  ColocarJogador({1.5f, -1.5f, 7});
  Passo();
  EXPECT_FLOAT_EQ(jogador->Position().y, 0.5f);
  EXPECT_FLOAT_EQ(jogador->Position().x, 1.5f);
  EXPECT_FLOAT_EQ(jogador->Position().z, 7);
  ColocarJogador({15, -1.5f, 7});  // beside the floor
  // Clear of the floor nothing holds the animal up, so a height still below -1.5 shows that the
  // guard did not act.
  gm->inicializado = false;
  Passo();
  EXPECT_LT(jogador->Position().y, -1.5f) << "not before the run";
}

TEST_F(MundoJogador, JumpNeedsMoreStaminaThanItsCostAndGroundUnderTheFeet) {
  struct Caso {
    const char* nome;
    float estamina;
    float altura;  // of the feet above the floor
    bool salta;
  } casos[] = {
      {"full", 100, 0, true},
      {"just above the cost", 20.5f, 0, true},
      {"equal to the cost", 20, 0, false},
      {"below the cost", 5, 0, false},
      {"in the air, beyond the ray", 100, 0.45f, false},
      {"a little above the floor, inside the ray", 100, 0.35f, true},
  };
  // Stamina must be strictly greater than the cost of 20: 20.5 jumps and exactly 20 does not. The
  // ground check allows a small gap under the feet, with 0.35 inside its reach and 0.45 outside.
  for (const Caso& c : casos) {
    Correr(TipoInput::JOYSTICK_VIRTUAL, 0);
    ColocarJogador({0, 0, 0});
    Passo(3);
    // Without gravity a raised animal stays at the height of its case; otherwise it could sink
    // into the ray's reach before the jump is judged.
    rb->useGravity = c.altura == 0;
    ColocarJogador({0, c.altura, 0});
    ps->estamina = c.estamina;
    // A trigger left set by an earlier jump would make a case that must not jump look as if it
    // had.
    animator->ResetTrigger("pular");
    pc->BtPular();
    Passo();
    EXPECT_FALSE(pc->btPular) << c.nome << ": the request is used up either way";
    EXPECT_EQ(animator->GetBool("pular"), c.salta) << c.nome;
    EXPECT_FLOAT_EQ(ps->ObterEstamina(), c.salta ? c.estamina - 20 : c.estamina) << c.nome;
    Passo(2);  // the force acts in the next physics step (not every 1/60 s frame has one)
    EXPECT_EQ(rb->velocity.y > 5, c.salta) << c.nome << ": vy " << rb->velocity.y;
    rb->useGravity = true;
    Passo(90);
  }
}

TEST_F(MundoJogador, JumpGivesOnePhysicsStepOfForceAndPlaysItsSound) {
  Correr(TipoInput::JOYSTICK_VIRTUAL, 0);
  // A mass of 2 makes the division visible: used without it, the force would give 600 · 0.02 = 12
  // instead of 6.
  rb->mass = 2;
  Passo(3);
  pc->BtPular();
  Passo();
  // The next fixed step: Δv = 600 · 0.02 / 2 = 6, less one step of gravity.
  world.Step(engine::Clock::kFixedDeltaTime);
  EXPECT_NEAR(rb->velocity.y, 6 - 9.81f * 0.02f, 0.05f);
  EXPECT_TRUE(engine::Log::Contains("somPulo"));
}

TEST_F(MundoJogador, AJumpPressInFlightIsDiscardedOnceTheFlightEnds) {
  Correr(TipoInput::JOYSTICK_VIRTUAL, 0);
  gm->noAr = true;
  // At height 5 there is no ground within the ray, so the first frame after the flight reads the
  // press, refuses the jump and drops it. Stamina stays at 100 because only a real jump is paid
  // for.
  ColocarJogador({0, 5, 0});
  pc->BtPular();
  Passo(3);
  EXPECT_TRUE(pc->btPular) << "not read in flight";
  gm->noAr = false;
  Passo();
  EXPECT_FALSE(pc->btPular);
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), 100);
}

TEST_F(MundoJogador, SpaceAndTheGamepadAJumpUnderTheStickAndButtonSchemes) {
  for (engine::Key tecla : {engine::Key::SPACE, engine::Key::GAMEPAD_A}) {
    for (TipoInput esquema : {TipoInput::JOYSTICK_VIRTUAL, TipoInput::BOTOES}) {
      Correr(esquema, 0);
      ColocarJogador({0, 0, 0});  // back on the floor after the last case's jump
      Passo(3);
      ps->estamina = 100;
      input->QueueKey(tecla, true);
      Passo();
      input->QueueKey(tecla, false);
      Passo(2);  // spends the jump's force before the next case puts the animal back
      EXPECT_FLOAT_EQ(ps->ObterEstamina(), 80) << engine::KeyName(tecla) << " " << static_cast<int>(esquema);
    }
  }
  Correr(TipoInput::SEGURAR, 0);
  Passo(90);
  // Refilled first, so that 100 after the key press means no jump was charged.
  ps->estamina = 100;
  input->QueueKey(engine::Key::SPACE, true);
  Passo();
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), 100) << "tap schemes jump by tapping";
}

TEST_F(MundoJogador, AnimatorParametersReportTheRunAndHoldWhilePaused) {
  EXPECT_FLOAT_EQ(animator->GetFloat("velocidade"), 0) << "nothing moves before the run";
  Correr(TipoInput::JOYSTICK_VIRTUAL, 12);
  gm->motivoAfastandoInimigos = MotivoAfastar::PIMENTA;
  Passo(2);
  EXPECT_NEAR(animator->GetFloat("velocidade"), 12, 1e-2f);
  EXPECT_TRUE(animator->GetBool("pimenta"));
  // The speed, the reason and the flight flag all change during the pause. Old values in all three
  // parameters therefore mean that the update was skipped, and one frame after the pause brings in
  // the new ones.
  gm->motivoAfastandoInimigos = MotivoAfastar::REVIVER;
  gm->jogoEmPausa = true;
  gm->velocidade = 0;
  gm->noAr = true;
  Passo(2);
  EXPECT_NEAR(animator->GetFloat("velocidade"), 12, 1e-2f) << "left as they were";
  EXPECT_TRUE(animator->GetBool("pimenta"));
  EXPECT_FALSE(animator->GetBool("voando"));
  gm->jogoEmPausa = false;
  Passo();
  EXPECT_FALSE(animator->GetBool("pimenta"));
  EXPECT_TRUE(animator->GetBool("voando"));
}

TEST_F(MundoJogador, DesativarAndAtivarSwitchBodyColliderAndController) {
  Correr(TipoInput::JOYSTICK_VIRTUAL, 10);
  pc->Desativar();
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(colisor->Enabled());
  EXPECT_FALSE(pc->Enabled());
  const float z = jogador->Position().z;
  // With the controller disabled no frame moves the animal forward, and the kinematic body does
  // not fall although its collider is off.
  Passo(10);
  EXPECT_FLOAT_EQ(jogador->Position().z, z) << "no frame update while off";
  pc->Ativar();
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_TRUE(colisor->Enabled());
  EXPECT_TRUE(pc->Enabled());
  Passo(10);
  EXPECT_GT(jogador->Position().z, z);
}

TEST_F(MundoJogador, TheSchemeIsClassWideAndResetToTheStickOnTheFirstFrame) {
  PlayerController::SetTipoInput(TipoInput::BOTOES);
  world.BeginCreation();
  engine::Node* outro = world.CreateNode("outro");
  outro->AddComponent<PlayerController>();
  world.EndCreation();
  // Creating a controller leaves the scheme alone; the reset comes with its first frame. A scheme
  // set before that frame is lost, so it has to be chosen afterwards.
  EXPECT_EQ(PlayerController::tipoInput, TipoInput::BOTOES);
  Passo();
  EXPECT_EQ(PlayerController::tipoInput, TipoInput::JOYSTICK_VIRTUAL);
  // The newest controller takes over as the instance, although the one from the fixture still
  // exists.
  EXPECT_EQ(PlayerController::GetInstance(), outro->GetComponent<PlayerController>());
}

}  // namespace
}  // namespace game::jogador_test
