#pragma once
// The save record's JSON text, through the record tables (game/progress/registro_json.h has the
// rules). Writing follows the stored layout exactly: keys in field order, no whitespace. Reading
// keeps what it can: absent fields and lists stay at their defaults, numbers out of range are
// brought into range and noted, and only a text that is not a JSON object (or too large or too
// deep) or a value of the wrong kind refuses the record whole, for the caller to keep aside.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/progress/save_game.h"

namespace game {

class LeituraRegistro;

struct SaveGameJson {
  // A real record is a few kilobytes and four levels deep; these leave room without inviting abuse.
  static constexpr size_t kMaxBytes = size_t{1} * 1024 * 1024;
  static constexpr int kMaxProfundidade = 16;

  static std::string Escrever(const SaveGame& save);
  // Appends to `destino` (a save reuses its buffer).
  static void Escrever(const SaveGame& save, std::string& destino);
  // `out` is only replaced on success; `leitura` says why a record was refused, or what was
  // brought into range in one that was read.
  static bool Ler(std::string_view texto, SaveGame& out, LeituraRegistro& leitura);
};

}  // namespace game
