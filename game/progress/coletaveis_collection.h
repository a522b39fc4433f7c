#pragma once
// Gives the list its own key ("coletaveis") in the save record; the profile keeps the bare list.

#include <vector>

#include "game/progress/coletaveis_info_save.h"

namespace game {

struct ColetaveisCollection {
  std::vector<ColetaveisInfoSave> coletaveis;
};

}  // namespace game
