#include "game/run/inimigo.h"

#include "engine/core/component_type.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Inimigo)

}  // namespace game
