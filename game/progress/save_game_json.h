#pragma once
// The save record's JSON text. Writing follows the stored layout exactly (keys in field order, no
// whitespace). Reading takes the keys in any order, ignores unknown ones and leaves absent fields
// (and absent lists) at their defaults, but refuses the whole record when anything present is
// broken: a text that is not JSON, too large or too deep, a value of the wrong type, a number
// outside its range. A half-trusted profile could be saved over the good parts of the stored one,
// so a broken record is left whole for the caller to keep aside.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/progress/save_game.h"

namespace game {

struct SaveGameJson {
  // A real record is a few kilobytes and four levels deep; these leave room without inviting abuse.
  static constexpr size_t kMaxBytes = size_t{1} * 1024 * 1024;
  static constexpr int kMaxProfundidade = 16;

  static std::string Escrever(const SaveGame& save);
  // Appends to `destino` (a save reuses its buffer).
  static void Escrever(const SaveGame& save, std::string& destino);
  // `out` is only replaced on success; `erro` names the first fault.
  static bool Ler(std::string_view texto, SaveGame& out, std::string& erro);
};

}  // namespace game
