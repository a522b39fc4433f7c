#include "game/common/estado_processo.h"

#include <vector>

namespace game {
namespace {

std::vector<std::function<void()>>& Reinicios() {
  static std::vector<std::function<void()>> reinicios;  // built on first use: safe at static init
  return reinicios;
}

}  // namespace

void RegistrarReinicioDoProcesso(std::function<void()> reiniciar) {
  Reinicios().push_back(std::move(reiniciar));
}

void ReiniciarEstadoDoProcesso() {
  for (const auto& reiniciar : Reinicios()) reiniciar();
}

}  // namespace game
