#pragma once
// Which set of HUD elements shows.

namespace game {

enum class EstadoHUD : int {
  MENU = 0,
  SELECAO_PERSONAGEM = 1,
  IN_GAME = 2,
  GAME_OVER = 3,
  LOJA_COLETAVEL = 4
};

}  // namespace game
