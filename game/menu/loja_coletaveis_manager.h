#pragma once
// The collectibles shop: a panel over the menu that sells one species' collectible for coins, in a
// fixed set of offers. The species is chosen at each opening (the menu passes it) and stays until
// the shop closes. While it shows, every frame refreshes every offer, so the buy buttons follow
// the coin balance at once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/common/tipo_animal.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class ExpositorLojaColetavel;

class LojaColetaveisManager final : public engine::Component {
  ENGINE_COMPONENT(LojaColetaveisManager)
 public:
  // ---- fields ----
  std::vector<engine::Ref<ExpositorLojaColetavel>> expositores;  // in display order
  // Picture i of a set is offer i's picture when selling that collectible; each set needs at least
  // as many entries as there are offers.
  std::vector<engine::Ref<engine::Node>> imgsOssos;
  std::vector<engine::Ref<engine::Node>> imgsNovelos;
  std::vector<engine::Ref<engine::Node>> imgsUvas;
  engine::Ref<engine::Button> btFecharLoja;  // the menu binds it to its own close

  engine::Event<> AoFechar;

  // ---- hooks ----
  void Awake() override;
  void Update() override;

  // ---- operations ----
  // Remembers the species, picks its picture set and shows the shop. A species other than dog, cat
  // or fox keeps the set last used.
  void Abrir(TipoAnimal tpAnim);
  // Hides the shop, then fires AoFechar.
  void Fechar();
  void AtualizarUI();

  // ---- queries ----
  bool Mostrando() const;
  TipoAnimal GetTipoAnimal() const { return tipoAnimal; }

 private:
  TipoAnimal tipoAnimal = TipoAnimal::INDEFINIDO;
  const std::vector<engine::Ref<engine::Node>>* imgsColetaives = nullptr;  // the set in use
};

}  // namespace game
