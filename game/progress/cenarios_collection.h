#pragma once
// Gives the list its own key ("cenarios") in the save record; the profile keeps the bare list.

#include <vector>

#include "game/progress/cenario_info_save.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct CenariosCollection {
  std::vector<CenarioInfoSave> cenarios;
};

template <>
struct TabelaRegistro<CenariosCollection> {
  static constexpr auto campos = std::tuple{Campo("cenarios", &CenariosCollection::cenarios)};
};

}  // namespace game
