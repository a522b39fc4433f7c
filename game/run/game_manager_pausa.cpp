// GameManager: pausing and resuming, the pause a lost window focus asks for, restarting and going
// back to the menu from the pause panel, and the control scheme the scene's buttons choose.

#include "game/run/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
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

// ---- the window's focus --------------------------------------------------------------------------
// A player who clicks elsewhere (or minimises the window) must not come back to a lost run. The
// intro flight and the game over cannot pause, and the revive offer runs its own countdown: a focus
// lost then is owed, and paid as soon as the run is running again if the window is still away.
// Nothing resumes by itself: the player does, from the pause panel.

void GameManager::LigarPausaPorFoco() {
  auto* platform = GetWorld().GetSystem<engine::Platform>();
  if (!platform) return;
  platform->onApplicationFocus.Add<&GameManager::AoMudarFocoJanela>(this);
  platform->onApplicationPause.Add<&GameManager::AoPausarAppJanela>(this);
  ouvindoFoco_ = true;
}

void GameManager::DesligarPausaPorFoco() {
  if (!ouvindoFoco_) return;
  if (auto* platform = GetWorld().GetSystem<engine::Platform>()) {
    platform->onApplicationFocus.Remove<&GameManager::AoMudarFocoJanela>(this);
    platform->onApplicationPause.Remove<&GameManager::AoPausarAppJanela>(this);
  }
  ouvindoFoco_ = false;
}

void GameManager::AoMudarFocoJanela(bool foco) {
  pausaPorFocoPendente_ = !foco;
  if (!foco) PassoPausaPorFoco();  // at once: not one more frame runs unattended
}

void GameManager::AoPausarAppJanela(bool pausado) {
  if (pausado) AoMudarFocoJanela(false);
}

void GameManager::PassoPausaPorFoco() {
  if (!pausaPorFocoPendente_) return;
  switch (Fase()) {
    case FaseCorrida::CORRENDO:
      pausaPorFocoPendente_ = false;
      engine::Log::Line("pause: the window lost its focus");
      PauseToggle();
      break;
    case FaseCorrida::INTRO:
    case FaseCorrida::OFERTA_REVIVER:
    case FaseCorrida::REVIVER_PENDENTE: break;  // owed until the run runs
    case FaseCorrida::MENU:
    case FaseCorrida::PAUSADO:
    case FaseCorrida::FIM: pausaPorFocoPendente_ = false; break;
  }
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
