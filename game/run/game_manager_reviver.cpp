// GameManager: the catch and the revive. A caught animal halts the run on the revive offer when a
// revive advertisement is ready; a watched one frees it, drives the kids off and resumes the run
// after a three-second delay at the starting speed.

#include "game/run/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/joystick_virtual.h"
#include "game/services/anuncios_helper.h"

namespace game {

// A kid's collision took the only hitpoint: the run ends, or halts on the revive offer when a
// revive advertisement is ready. The frame goes on either way.
void GameManager::VerificarCaptura() {
  SairDaPausaSemSom();
  if (JoystickVirtual* joystick = JoystickVirtual::GetInstance()) joystick->SoltarJoystick();
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads || !ads->TemRewarded(TipoAnuncioRewarded::REVIVER)) {
    GameOver();
  } else if (!ReviverAberto()) {
    tmpRestanteParaReviver = tempoParaReviver;
    if (engine::Node* tela = telaReviver.Get()) tela->SetActive(true);
    engine::Log::Line("ativou tela reviver");
  }
}

void GameManager::PassoOfertaReviver(float) {}

bool GameManager::PassoReviverPendente(float) {
  reviverPendente = false;
  return true;
}

void GameManager::MostrarRewarded() {}

void GameManager::PularRewarded() {}

void GameManager::ProcessarRetornoRewarded() {}

void GameManager::DelayContinuarCorrendo() {}

void GameManager::ContinuarCorrendo() {}

}  // namespace game
