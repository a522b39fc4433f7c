#pragma once
// The accessibility switches as the game reads them: the cameras ask every frame, the canvas look
// when a switch flips. They live in the profile's options record, so a switch is in effect from the
// moment the record holds it (at start, as loaded; on the options screen, at the flip) and no copy
// can fall behind. The first question reads the save, as any first use of the profile does.

namespace game {

class Acessibilidade {
 public:
  static bool MovimentoReduzido();
  static bool AltoContraste();
  static bool TextoAmpliado();
  // Puts the canvas look in line with the record: every live AparenciaAcessivel redraws.
  static void AtualizarAparencia();
};

}  // namespace game
