#pragma once
// The progress on one unlocked level (fields in their stored order). An entry's presence is what
// "unlocked" means.

#include <cstdint>

#include "game/progress/tabela_registro.h"

namespace game {

struct CenarioInfoSave {
  static constexpr int32_t kMaxEstrelas = 5;  // one per configured star distance

  int32_t id = 0;  // CenarioInfo::id of the level catalogue
  int32_t distMax = 0;
  int32_t estrelas = 0;  // 0 to 5; only ever raised
  int32_t distanciaCorridaTotal = 0;
};

template <>
struct TabelaRegistro<CenarioInfoSave> {
  static constexpr auto campos =
      std::tuple{Campo("id", &CenarioInfoSave::id),  // an id the catalogue does not know is harmless: kept
                 Campo("distMax", &CenarioInfoSave::distMax, kNaoNegativo),
                 Campo("estrelas", &CenarioInfoSave::estrelas, Faixa{0, CenarioInfoSave::kMaxEstrelas}),
                 Campo("distanciaCorridaTotal", &CenarioInfoSave::distanciaCorridaTotal, kNaoNegativo)};
};

}  // namespace game
