#pragma once
// A coin of the run controller's ring. Credited at most once each time it is shown: by the animal
// running through it, or at once when a fleeing kid drops it (ColetadaDaCrianca).

#include "game/player/item_coletavel.h"

namespace game {

class Moeda final : public ItemColetavel {
  ENGINE_COMPONENT(Moeda)
 public:
  // fields
  bool coletada = false;

  // operations
  // A fleeing kid dropped this coin for the animal: it rises, sounds and is credited at once.
  void ColetadaDaCrianca();
  void Desativar();
};

}  // namespace game
