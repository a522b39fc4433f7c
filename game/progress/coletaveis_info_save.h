#pragma once
// The collectible stock of one species (fields in their stored order).

#include <cstdint>

#include "game/common/tipo_animal.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct ColetaveisInfoSave {
  TipoAnimal tipo = TipoAnimal::CAO;
  int32_t qtd = 0;            // spent to unlock animals of the species
  int32_t coletadoTotal = 0;  // picked up in runs only; bought or rewarded amounts do not count
};

template <>
struct TabelaRegistro<ColetaveisInfoSave> {
  static constexpr auto campos = std::tuple{
      Campo("tipo", &ColetaveisInfoSave::tipo), Campo("qtd", &ColetaveisInfoSave::qtd, kNaoNegativo),
      Campo("coletadoTotal", &ColetaveisInfoSave::coletadoTotal, kNaoNegativo)};
};

}  // namespace game
