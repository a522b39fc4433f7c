#pragma once
// Sits on a label of a screen layout and keeps its text in the active language: it writes the text
// of its key whenever it becomes active and at every language switch while it is active, so a
// label on a panel that was hidden during a switch is right the moment the panel shows.

#include "engine/core/component.h"
#include "game/localization/chave_textos.h"

namespace game {

class UITextsHelper : public engine::Component {
  ENGINE_COMPONENT(UITextsHelper)
 public:
  // fields
  ChaveTextos chave = ChaveTextos::SIM;
  bool caixaAlta = false;  // shown in capitals

  // hooks
  void OnEnable() override;

  // operations
  // Writes the key's text (upper-cased when asked) into the engine::Label on the same node, looked
  // up afresh each time; a node without a label is skipped.
  void AtualizarTexto();
};

}  // namespace game
