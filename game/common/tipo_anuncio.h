#pragma once
// Purposes of rewarded advertisements and kinds of interstitials.

namespace game {

enum class TipoAnuncioRewarded : int {
  INDEFINIDO = 0,
  REVIVER = 1,
  DOBRAR_MOEDAS = 2,
  MOEDAS_MENU = 3,
  NOVELOS_GRATIS = 4,
  OSSOS_GRATIS = 5,
  UVAS_GRATIS = 6
};

enum class TipoAnuncioInterstitial : int { INDEFINIDO = 0, OCIOSO = 1, GAME_OVER = 2 };

}  // namespace game
