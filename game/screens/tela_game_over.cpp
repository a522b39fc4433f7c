#include "game/screens/tela_game_over.h"

#include "engine/core/component_type.h"
#include "game/screens/hud.h"

namespace game {

void TelaGameOver::Start() {
  if (HUD* hud = HUD::GetInstance()) hud->SetEstadoHUD(EstadoHUD::GAME_OVER);
}

ENGINE_REGISTER_COMPONENT(TelaGameOver)

}  // namespace game
