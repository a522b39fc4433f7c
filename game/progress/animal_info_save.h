#pragma once
// One owned animal in the profile and in the save record (fields in their stored order).

#include <cstdint>
#include <string>

#include "game/common/codigo_animais.h"
#include "game/common/tipo_animal.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct AnimalInfoSave {
  CodigoAnimais id = CodigoAnimais::INDEFINIDO;  // at most one entry per code
  TipoAnimal tipo = TipoAnimal::CAO;
  std::string nome;  // empty while unnamed
  int32_t distanciaCorridaTotal = 0;
};

// A code or species this game does not know is kept as stored: every lookup treats it as one that
// matches nothing, and a later game that knows it finds it again.
template <>
struct TabelaRegistro<AnimalInfoSave> {
  static constexpr auto campos =
      std::tuple{Campo("id", &AnimalInfoSave::id), Campo("tipo", &AnimalInfoSave::tipo),
                 Campo("nome", &AnimalInfoSave::nome),
                 Campo("distanciaCorridaTotal", &AnimalInfoSave::distanciaCorridaTotal, kNaoNegativo)};
};

}  // namespace game
