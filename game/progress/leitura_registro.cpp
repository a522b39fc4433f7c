/*
 * Builds the messages for one record's reading: a path grows and shrinks with nested scopes, and
 * each refusal or adjustment is written with the path in force.
 */
#include "game/progress/leitura_registro.h"

#include "engine/core/log.h"

namespace game {

std::string LeituraRegistro::Ajustes() const {
  if (qtdAjustes_ <= kAjustesListados) return ajustes_;
  return engine::Concat(ajustes_, "; e mais ", qtdAjustes_ - kAjustesListados);
}

bool LeituraRegistro::Falhar(std::string_view motivo) {
  erro_ = caminho_.empty() ? std::string(motivo) : engine::Concat(caminho_, ": ", motivo);
  return false;
}

void LeituraRegistro::Ajustar(std::string_view antes, int64_t depois) {
  // Counted before the limit check, so ten adjustments list eight and Ajustes() ends in "; e mais
  // 2".
  if (++qtdAjustes_ > kAjustesListados) return;
  if (!ajustes_.empty()) ajustes_ += "; ";
  ajustes_ += engine::Concat(caminho_, ": ", antes, " → ", depois);
}

// tamanho_ is taken before appending, so the destructor cuts off just this step.
LeituraRegistro::Trecho::Trecho(LeituraRegistro& l, std::string_view chave)
    : l_(l), tamanho_(l.caminho_.size()) {
  if (!l_.caminho_.empty()) l_.caminho_ += '.';
  l_.caminho_ += chave;
}

LeituraRegistro::Trecho::Trecho(LeituraRegistro& l, size_t indice) : l_(l), tamanho_(l.caminho_.size()) {
  l_.caminho_ += engine::Concat("[", indice, "]");
}

}  // namespace game
