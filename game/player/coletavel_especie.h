#pragma once
// The collectible of one species (a bone for dogs, a ball of yarn for cats, grapes for foxes). The
// run controller puts the one of the shown animal's species on the street; a pickup credits the
// run's count whatever the species, and the game-over screen banks it for the shown animal's.

#include "game/common/tipo_animal.h"
#include "game/player/item_coletavel.h"

namespace game {

class ColetavelEspecie final : public ItemColetavel {
  ENGINE_COMPONENT(ColetavelEspecie)
 public:
  // fields
  TipoAnimal tipo = TipoAnimal::CAO;
  int quantidade = 1;  // credited per pickup

 protected:
  void Coletar() override;
};

}  // namespace game
