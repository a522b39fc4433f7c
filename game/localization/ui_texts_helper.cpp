/*
 * Copies the active language's text for a key into a label, both when the component becomes active
 * and when AtualizarTexto is called directly.
 */
#include "game/localization/ui_texts_helper.h"

#include "engine/core/component_type.h"
#include "engine/ui/label.h"
#include "game/localization/caixa_alta.h"
#include "game/localization/textos.h"

namespace game {

void UITextsHelper::OnEnable() { AtualizarTexto(); }

void UITextsHelper::AtualizarTexto() {
  engine::Label* texto = GetComponent<engine::Label>();
  if (!texto) return;
  const std::string& valor = Textos::GetInstance().ObterTexto(chave);
  // Capitals are made for this label only; the table's string stays unchanged for other readers.
  if (caixaAlta)
    texto->SetText(ParaCaixaAlta(valor));
  else
    texto->SetText(valor);
}

ENGINE_REGISTER_COMPONENT(UITextsHelper, [](engine::FieldTable<UITextsHelper>& f) {
  f.Field("chave", &UITextsHelper::chave);
  f.Field("caixaAlta", &UITextsHelper::caixaAlta);
})

}  // namespace game
