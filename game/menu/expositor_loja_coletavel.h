#pragma once
// One offer of the collectibles shop: a quantity of a species' collectible for a price in coins,
// with its picture, its two labels and its buy button. The shop refreshes it every frame it shows;
// the labels are rebuilt only when what they say changes (species, amounts, language), so a
// showing shop allocates nothing from frame to frame.
//
// A purchase checks the profile's coins itself: the button's state is only as fresh as the last
// refresh, and two clicks handled in one frame would otherwise both buy.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/common/tipo_animal.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace game {

class ExpositorLojaColetavel final : public engine::Component {
  ENGINE_COMPONENT(ExpositorLojaColetavel)
 public:
  // ---- fields ----
  int quantidade = 10;  // collectibles one purchase delivers
  int custo = 100;      // coins
  // The offer's picture slot. The pictures of every species for this offer are laid inside it,
  // hidden; the one in use shows, and the slot hides while there is none.
  engine::Ref<engine::Node> imgProduto;
  engine::Ref<engine::Label> lbQtd;
  engine::Ref<engine::Label> lbCusto;
  engine::Ref<engine::Button> btComprar;

  // ---- hooks ----
  void Awake() override;

  // ---- operations ----
  // Refreshes the offer for species t with picture img (null: no picture).
  void AtualizarLabels(TipoAnimal t, engine::Node* img);
  // Buys the offer once (its button). Refused, with a log line, when the coins fall short.
  void Comprar();

  // ---- queries ----
  TipoAnimal GetTipo() const { return tipo; }
  engine::Node* ImagemMostrada() const { return imgMostrada_.Get(); }

 private:
  // Enables or locks the buy button; a locked one is drawn grey and faded.
  void LiberarBotao(bool liberado);

  TipoAnimal tipo = TipoAnimal::INDEFINIDO;
  engine::Ref<engine::Node> imgMostrada_;
  // What the labels say now, so that a steady frame rebuilds no text.
  TipoAnimal tipoEscrito_ = TipoAnimal::INDEFINIDO;
  int qtdEscrita_ = -1;
  int custoEscrito_ = -1;
  bool labelsEscritos_ = false;
  std::string nomeEscrito_;  // the collectible's name as the language table gave it
  int botaoPintado_ = -1;    // how the button is drawn: 1 enabled, 0 locked, -1 not yet
};

}  // namespace game
