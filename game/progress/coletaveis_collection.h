#pragma once
// Gives the list its own key ("coletaveis") in the save record; the profile keeps the bare list.

#include <vector>

#include "game/progress/coletaveis_info_save.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct ColetaveisCollection {
  std::vector<ColetaveisInfoSave> coletaveis;
};

template <>
struct TabelaRegistro<ColetaveisCollection> {
  static constexpr auto campos = std::tuple{Campo("coletaveis", &ColetaveisCollection::coletaveis)};
};

}  // namespace game
