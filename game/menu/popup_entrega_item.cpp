/*
 * Fills the card and switches its own node on and off. Both Mostrar overloads turn the grant into
 * an index of listaIcones and meet in MostrarComIcone; Fechar, called by the button or by code,
 * hides the node. Awake must have run before GetInstance can return this popup.
 */
#include "game/menu/popup_entrega_item.h"

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game {

void PopupEntregaItem::Awake() {
  instance = this;
  if (engine::Button* b = btFechar.Get()) b->onClick.Add<&PopupEntregaItem::Fechar>(this);
  GetNode().SetActive(false);
}

void PopupEntregaItem::OnDestroy() {
  // Clears the pointer only if it is still this popup's, so destroying an older one keeps a newer
  // registration.
  if (instance == this) instance = nullptr;
}

void PopupEntregaItem::Mostrar(TipoAnimal tipo, int quantidade) {
  MostrarComIcone(static_cast<int>(tipo), quantidade);
}

// Mostrar(50) takes entry 4, just past the species values 0 to 3, and writes "50".
void PopupEntregaItem::Mostrar(int quantidade) { MostrarComIcone(kIconeMoedas, quantidade); }

void PopupEntregaItem::MostrarComIcone(int indice, int quantidade) {
  // The range test comes first so that a bad index, such as 5 with five entries, never reaches the
  // vector.
  if (indice < 0 || indice >= static_cast<int>(listaIcones.size()) ||
      !listaIcones[static_cast<size_t>(indice)]) {
    engine::Log::Line(engine::Concat("PopupEntregaItem: no icon ", indice, "; shown without one"));
  } else if (engine::Image* destino = icone.Get()) {
    const engine::Image& origem = *listaIcones[static_cast<size_t>(indice)];
    destino->sprite = origem.sprite;
    destino->color = origem.color;
    destino->shape = origem.shape;
    destino->cornerRadius = origem.cornerRadius;
  }
  iconeMostrado_ = indice;
  if (engine::Label* lb = lbQantidade.Get()) lb->SetText(std::to_string(quantidade));
  GetNode().SetActive(true);
}

void PopupEntregaItem::Fechar() { GetNode().SetActive(false); }

bool PopupEntregaItem::Mostrando() const { return GetNode().ActiveSelf(); }

ENGINE_REGISTER_COMPONENT(PopupEntregaItem, [](engine::FieldTable<PopupEntregaItem>& f) {
  f.Field("icone", &PopupEntregaItem::icone);
  f.Field("lbQantidade", &PopupEntregaItem::lbQantidade);
  f.Field("listaIcones", &PopupEntregaItem::listaIcones);
  f.Field("btFechar", &PopupEntregaItem::btFechar);
})

}  // namespace game
