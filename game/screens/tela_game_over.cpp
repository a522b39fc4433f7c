#include "game/screens/tela_game_over.h"

#include "engine/core/component_type.h"

namespace game {

ENGINE_REGISTER_COMPONENT(TelaGameOver)

}  // namespace game
