/*
 * Turns a save record into JSON text and back by handing both directions to the record tables,
 * adding only a size and depth limit on the text it reads.
 */
#include "game/progress/save_game_json.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_io.h"
#include "game/progress/registro_json.h"

namespace game {

std::string SaveGameJson::Escrever(const SaveGame& save) {
  std::string texto;
  texto.reserve(4096);  // a full profile is about 4 KB
  Escrever(save, texto);
  return texto;
}

void SaveGameJson::Escrever(const SaveGame& save, std::string& destino) {
  RegistroJson::Escrever(save, destino);
}

bool SaveGameJson::Ler(std::string_view texto, SaveGame& out, LeituraRegistro& leitura) {
  nlohmann::json raiz;
  engine::JsonLimits limites;
  limites.maxBytes = kMaxBytes;
  limites.maxDepth = kMaxProfundidade;
  std::string erro;
  // The parser's reason goes into `leitura`, so the caller finds it where a refused value's would
  // be.
  if (!engine::ParseJsonLimited(texto, raiz, erro, limites)) return leitura.Falhar(erro);
  SaveGame lido;
  if (!RegistroJson::Ler(raiz, lido, leitura)) return false;
  out = std::move(lido);
  return true;
}

}  // namespace game
