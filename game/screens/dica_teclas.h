#pragma once
// An on-screen hint that names the keys bound now: "Move: ← →", "Jump: Space". It writes its label
// whenever it becomes active (each run shows the hints afresh), in the active language; the keys
// change only on the options screen, never while a hint shows.

#include "engine/core/component.h"
#include "game/localization/chave_textos.h"

namespace game {

class DicaTeclas : public engine::Component {
  ENGINE_COMPONENT(DicaTeclas)
 public:
  // fields
  ChaveTextos chave = ChaveTextos::MOVIMENTAR;
  bool direcao = true;  // the two steering keys; else the jump key

  // hooks
  void OnEnable() override;

  // operations
  void AtualizarTexto();
};

}  // namespace game
