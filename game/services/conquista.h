#pragma once
// One achievement of the list that ships with the game: what it measures, the threshold, and its
// ids. `id` is the game's own (the profile stores it once unlocked); the service ids are settings.

#include <string>

#include "game/common/tipo_conquista.h"

namespace game {

struct Conquista {
  std::string id;
  std::string idGoogle;      // the achievement on the game service this build talks to
  std::string idGameCenter;  // carried, not used here
  int valor = 0;             // reached when the measured quantity is at least this
  TipoConquista tipo = TipoConquista::INDEFINIDO;

  const std::string& ObterCodigoNaPlataforma() const { return idGoogle; }
};

}  // namespace game
