#include "game/services/acessibilidade.h"

#include "game/progress/player_info.h"
#include "game/services/aparencia_acessivel.h"

namespace game {

// The canvas asks while the scene is built, before anything else has read the save: the first
// question reads it, as any first use of the profile does.
bool Acessibilidade::MovimentoReduzido() {
  return PlayerInfo::GetInstance()->GetOpcoes().MovimentoReduzidoOn();
}

bool Acessibilidade::AltoContraste() { return PlayerInfo::GetInstance()->GetOpcoes().AltoContrasteOn(); }

bool Acessibilidade::TextoAmpliado() { return PlayerInfo::GetInstance()->GetOpcoes().TextoAmpliadoOn(); }

void Acessibilidade::AtualizarAparencia() { AparenciaAcessivel::AplicarEmTodas(); }

}  // namespace game
