// GameManager: the kids' repel effect. The pepper and a revive drive the kids away for a while.

#include "game/run/game_manager.h"

namespace game {

void GameManager::AfastarInimigos(float, MotivoAfastar) {}

void GameManager::PassoAfastar(float) {}

}  // namespace game
