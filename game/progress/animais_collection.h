#pragma once
// Gives the list its own key ("animais") in the save record; the profile keeps the bare list.

#include <vector>

#include "game/progress/animal_info_save.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct AnimaisCollection {
  std::vector<AnimalInfoSave> animais;
};

template <>
struct TabelaRegistro<AnimaisCollection> {
  static constexpr auto campos = std::tuple{Campo("animais", &AnimaisCollection::animais)};
};

}  // namespace game
