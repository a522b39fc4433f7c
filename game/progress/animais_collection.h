#pragma once
// Gives the list its own key ("animais") in the save record; the profile keeps the bare list.

#include <vector>

#include "game/progress/animal_info_save.h"

namespace game {

struct AnimaisCollection {
  std::vector<AnimalInfoSave> animais;
};

}  // namespace game
