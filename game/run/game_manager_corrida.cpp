// GameManager: the running step (catch check, stamina, speed ramp, street, distance) and the
// queries every reader of the run goes through.

#include "game/run/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_status.h"
#include "game/player/teclas_jogo.h"
#include "game/services/anuncios_helper.h"

namespace game {
namespace {

// Follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5 gives 4.
int ArredondarPar(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---- the running frame ---------------------------------------------------------------------------

void GameManager::Update() {
  const float dt = GetWorld().Time().DeltaTime();
  // Comes before the early returns, so a pause owed to a focus loss is looked at in every phase.
  PassoPausaPorFoco();
  // While the offer shows, the frame ends here: speed, street and distance stand still.
  if (ReviverAberto()) {
    PassoOfertaReviver(dt);
    return;
  }
  if (reviverPendente && !PassoReviverPendente(dt)) return;
  if (!inicializado && !gameOver) return;
  if (gameOver) {
    AproximarCameraFimDeJogo(dt);
    return;
  }

  // A caught animal cannot pause any more: its run ends, or halts on the revive offer.
  PlayerStatus* status = ps.Get();
  // Read once, so the pause key and the catch check below act on the same answer even if a step
  // between them changes the hitpoints.
  const bool pego = status && status->GetHitpoints() <= 0;
  // The back key pauses wherever the pause key has been moved to.
  if (auto* input = GetWorld().GetSystem<engine::Input>();
      input && (input->BackPressed() || TeclasJogo::Pressionada(*input, AcaoJogo::PAUSAR)) && !pego)
    PauseToggle();

  PassoVoo(dt);
  PassoAfastar(dt);
  if (pego) VerificarCaptura();

  if (status) status->AddEstamina(dt * static_cast<float>(status->taxaRegenEstamina));

  AtualizarVelocidade(dt);

  engine::Node* animal = jogador.Get();
  if (!animal) return;
  ReciclarCenario(animal->Position().z);
  if (animal->Position().z > distanciaLimite) ResetarCenariosParaOrigin();
  // Stays continuous across a shift: with a limit of 1000, z 1000.5 becomes 0.5 while the reset
  // count rises by one, and the sum is still 1000.5.
  distanciaCorrida = distanciaLimite * static_cast<float>(nResetsDistancia) + animal->Position().z;
  if (noAr) distanciaVoando += velocidade * dt;
}

void GameManager::AtualizarVelocidade(float dt) {
  // Recovery and the normal ramp share this timer, so time gathered in one counts towards the
  // other's delay.
  float& t = tmpDecorUltimoIncrmt;
  if (recuperarVelocidade) {
    if (t > delayRecuperarVelocidade) {
      // Already at the speed to recover to: nothing is left to recover.
      if (velocidade < ultimaVelocidade) {
        velocidade += incrementoRecuperarVelocidade;
        t = 0;
        // The last step may overshoot and is not clamped: recovering to 20 from 19.8 by 0.4 ends
        // at 20.2.
        if (velocidade >= ultimaVelocidade) recuperarVelocidade = false;
      } else {
        recuperarVelocidade = false;
      }
    } else {
      t += dt;
    }
    return;
  }
  if (t > delayIncremento && velocidade < velocidadeMaxima) {
    velocidade += incrementoVelocidade;
    t = 0;
  } else {
    // Also runs at top speed, so the timer keeps growing there.
    t += dt;
  }
}

void GameManager::LateUpdate() { LimparMoedas(); }

// ---- queries --------------------------------------------------------------------------------------

FaseCorrida GameManager::Fase() const {
  // The flags overlap, so the order decides: the revive states must be tested before inicializado.
  if (gameOver) return FaseCorrida::FIM;
  if (ReviverAberto()) return FaseCorrida::OFERTA_REVIVER;
  if (reviverPendente) return FaseCorrida::REVIVER_PENDENTE;
  if (inicializado) return jogoEmPausa ? FaseCorrida::PAUSADO : FaseCorrida::CORRENDO;
  return introEmCurso_ ? FaseCorrida::INTRO : FaseCorrida::MENU;
}

int GameManager::GetDistanciaCorridaEmInt() const { return ArredondarPar(distanciaCorrida); }

int GameManager::GetDistanciaVoandoEmInt() const { return ArredondarPar(distanciaVoando); }

int GameManager::ObterQtdMoedasGanhas() const {
  if (distanciaPorMoedas <= 0) return 0;
  // Only full stretches count: 149 units at 50 per coin give 2.
  return static_cast<int>(std::floor(distanciaCorrida / static_cast<float>(distanciaPorMoedas)));
}

int GameManager::ObterContagemRegressiva() const {
  // Rounds up, so 2.1 seconds left reads 3; a revive delay hides the start countdown.
  if (delayContinuarCorrendo > 0) return static_cast<int>(std::ceil(delayContinuarCorrendo));
  return contagemRegressivaInicio;
}

int GameManager::ObterQtdInimigosPorBloco() const {
  if (maxDistanciaTodosInimigos <= 0) return maxQtdInimigos;
  const float fracao = std::clamp(distanciaCorrida, 0.0f, static_cast<float>(maxDistanciaTodosInimigos)) /
                       maxDistanciaTodosInimigos;
  // Halfway to the full distance, 3 to 10 kids gives 6.5, floored to 6; the maximum comes only at
  // the end.
  return static_cast<int>(std::floor(
      engine::Lerp(static_cast<float>(minQtdInimigos), static_cast<float>(maxQtdInimigos), fracao)));
}

// The screen's active flag is itself the state; with no screen node, no offer is ever open.
bool GameManager::ReviverAberto() const {
  engine::Node* tela = telaReviver.Get();
  return tela && tela->ActiveSelf();
}

}  // namespace game
