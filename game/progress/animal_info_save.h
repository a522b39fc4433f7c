#pragma once
// One owned animal in the profile and in the save record (fields in their stored order).

#include <cstdint>
#include <string>

#include "game/common/codigo_animais.h"
#include "game/common/tipo_animal.h"

namespace game {

struct AnimalInfoSave {
  CodigoAnimais id = CodigoAnimais::INDEFINIDO;  // at most one entry per code
  TipoAnimal tipo = TipoAnimal::CAO;
  std::string nome;  // empty while unnamed
  int32_t distanciaCorridaTotal = 0;
};

}  // namespace game
