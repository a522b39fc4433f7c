// GameManager: the kids' repel effect. The pepper and a revive drive the kids away for a while;
// the kids read the state each frame (Inimigo::Update) and the HUD shows the timer.

#include "game/run/game_manager.h"

#include "game/player/player_status.h"

namespace game {

void GameManager::AfastarInimigos(float duracao, MotivoAfastar motivo) {
  motivoAfastandoInimigos = motivo;
  PlayerStatus* status = ps ? ps.Get() : PlayerStatus::GetInstance();
  if (status) {
    if (motivo == MotivoAfastar::PIMENTA) status->AtivarLabareda();
    if (motivo == MotivoAfastar::REVIVER) status->ToggleNuvemPoeira(true);
  }
  // A new effect replaces a running one, whatever was left of it.
  duracaoEfeitoAfastar = duracao;
  duracaoEfeitoAfastarInicial = duracao;
}

// Only the flame ends here; the revive flow hides its own dust cloud.
void GameManager::PassoAfastar(float dt) {
  if (duracaoEfeitoAfastar <= 0) return;
  duracaoEfeitoAfastar -= dt;
  if (duracaoEfeitoAfastar > 0) return;
  motivoAfastandoInimigos = MotivoAfastar::NENHUM;
  PlayerStatus* status = ps ? ps.Get() : PlayerStatus::GetInstance();
  if (engine::Node* chama = status ? status->labareda.Get() : nullptr) chama->SetActive(false);
}

}  // namespace game
