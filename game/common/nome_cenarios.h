#pragma once
// Level-name keys. A level's numeric id is its key, so the values are part of the save record.

namespace game {

enum class NomeCenarios : int {
  SEM_NOME = 0,
  BAIRRO = 1,
  PARQUE = 2,
  HALLOWEEN = 3,
  NATAL = 4,
  _ultimaChave = 5  // count
};

}  // namespace game
