#include "game/services/acessibilidade.h"

#include "game/progress/player_info.h"
#include "game/services/aparencia_acessivel.h"

namespace game {

// PlayerInfo::instance, not GetInstance(): a camera asking must not be what reads the save.
bool Acessibilidade::MovimentoReduzido() {
  return PlayerInfo::instance && PlayerInfo::instance->GetOpcoes().MovimentoReduzidoOn();
}

bool Acessibilidade::AltoContraste() {
  return PlayerInfo::instance && PlayerInfo::instance->GetOpcoes().AltoContrasteOn();
}

bool Acessibilidade::TextoAmpliado() {
  return PlayerInfo::instance && PlayerInfo::instance->GetOpcoes().TextoAmpliadoOn();
}

void Acessibilidade::AtualizarAparencia() { AparenciaAcessivel::AplicarEmTodas(); }

}  // namespace game
