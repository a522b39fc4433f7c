#pragma once
// An on-screen hint that names the controls bound now, on the device the player used last: "Move:
// ← →", "Jump: Space" on the keyboard; on a gamepad the word with round badges beside it (the
// D-pad and the stick, the jump button's letter), drawn as shapes since the font has no gamepad
// glyphs. It follows the device while it shows, and writes its label only when the device or the
// keys change, so a frame of a showing hint allocates nothing. Touches leave the hint as it is.
//
// The badges are the hint node's children "emblemaDirecional" and "emblemaAlavanca" (steering) or
// "emblemaBotao" (the jump, with a Label for the letter); a hint without them names the buttons in
// its text instead.

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "game/localization/chave_textos.h"

namespace engine {
class Node;
}

namespace game {

class DicaTeclas : public engine::Component {
  ENGINE_COMPONENT(DicaTeclas)
 public:
  // fields
  ChaveTextos chave = ChaveTextos::MOVIMENTAR;
  bool direcao = true;  // the two steering keys; else the jump key

  // hooks
  void OnEnable() override;
  void Update() override;

  // operations
  void AtualizarTexto();

 private:
  struct Mostrado {
    bool controle = false;  // the gamepad's form
    engine::Key esquerda = engine::Key::COUNT, direita = engine::Key::COUNT, pulo = engine::Key::COUNT;
    bool operator==(const Mostrado&) const = default;
  };
  Mostrado Atual() const;
  void Escrever(const Mostrado& m);

  Mostrado mostrado_;
};

}  // namespace game
