#pragma once
// The collectible stock of one species (fields in their stored order).

#include <cstdint>

#include "game/common/tipo_animal.h"

namespace game {

struct ColetaveisInfoSave {
  TipoAnimal tipo = TipoAnimal::CAO;
  int32_t qtd = 0;            // spent to unlock animals of the species
  int32_t coletadoTotal = 0;  // picked up in runs only; bought or rewarded amounts do not count
};

}  // namespace game
