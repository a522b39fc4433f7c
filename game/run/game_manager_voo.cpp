// GameManager: flight. The hero cape lifts the animal to a fixed height, out of the kids' reach,
// for a number of seconds counted once the climb is done.

#include "game/run/game_manager.h"

namespace game {

void GameManager::AtivarModoAereo(float) {}

void GameManager::PassoVoo(float) {}

}  // namespace game
