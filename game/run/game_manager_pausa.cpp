// GameManager: pausing and resuming, restarting and going back to the menu from the pause panel,
// and the control scheme the scene's buttons choose.

#include "game/run/game_manager.h"

#include "engine/core/world.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_controller.h"
#include "game/services/anuncios_helper.h"
#include "game/services/audio_helper.h"

namespace game {

// Time is scaled down, not stopped, so that the per-frame steps keep running and can read the back
// key while game-time waits stand still.
void GameManager::PauseToggle() {
  if (gameOver) return;
  jogoEmPausa = !jogoEmPausa;
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (jogoEmPausa) {
    if (ads) ads->SetPodeMostrarAdOcioso(true);
    if (engine::AudioSource* trilha = asTrilha.Get()) trilha->Pause();
    GetWorld().Time().SetTimeScale(kEscalaTempoPausa);
    AudioHelper::TocarSom2D(somPausa);
    if (JoystickVirtual* joystick = JoystickVirtual::GetInstance()) joystick->SoltarJoystick();
  } else {
    if (ads) ads->SetPodeMostrarAdOcioso(false);
    GetWorld().Time().SetTimeScale(1);
    AudioHelper::TocarSom2D(somRetomar);
    if (engine::AudioSource* trilha = asTrilha.Get()) trilha->UnPause();
  }
}

// Being caught ends a pause: the game over, and the revive offer, run at normal time. No sound:
// the end of the run has its own.
void GameManager::SairDaPausaSemSom() {
  if (!jogoEmPausa) return;
  jogoEmPausa = false;
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->SetPodeMostrarAdOcioso(false);
  GetWorld().Time().SetTimeScale(1);
  if (engine::AudioSource* trilha = asTrilha.Get()) trilha->UnPause();
}

// Both belong to the pause panel, where the toggle resumes before the reload. Called from anywhere
// else (a running game, the game over) they must not pause on the way out.
void GameManager::RecomecarPartida() {
  jogarDeNovo = true;
  if (jogoEmPausa) PauseToggle();
  GetWorld().LoadScene(kCenaJogo);
}

void GameManager::VoltarAoMenu() {
  if (jogoEmPausa) PauseToggle();
  GetWorld().LoadScene(kCenaJogo);
}

void GameManager::EscolherModoControle(int mc) { PlayerController::SetTipoInput(static_cast<TipoInput>(mc)); }

}  // namespace game
