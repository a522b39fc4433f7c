#pragma once
// Interface languages. The value is stored with the options in the save record.

namespace game {

enum class Idiomas : int {
  INGLES = 0,
  PORTUGUES = 1,
  ESPANHOL = 2,
  FRANCES = 3,
  ALEMAO = 4,
  CHINES = 5,
  _indiceFinal = 6  // count of languages, never selected
};

}  // namespace game
