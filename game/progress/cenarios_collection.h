#pragma once
// Gives the list its own key ("cenarios") in the save record; the profile keeps the bare list.

#include <vector>

#include "game/progress/cenario_info_save.h"

namespace game {

struct CenariosCollection {
  std::vector<CenarioInfoSave> cenarios;
};

}  // namespace game
