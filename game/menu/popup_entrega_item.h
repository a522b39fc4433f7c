#pragma once
// The item-delivered popup: a card with the icon of what was granted (a species' collectible or
// coins) and the amount. It shows the last grant only: a second grant while it shows replaces the
// icon and the number. It registers as the shared popup when it is created and hides at once; the
// scene lays it active so that it registers before anyone shows it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/common/tipo_animal.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

class PopupEntregaItem final : public engine::Component {
  ENGINE_COMPONENT(PopupEntregaItem)
 public:
  static constexpr int kIconeMoedas = 4;

  // ---- fields ----
  engine::Ref<engine::Image> icone;
  engine::Ref<engine::Label> lbQantidade;
  // Entries 0 to 3: the collectible of species value 0 to 3; entry 4: coins. Each is a picture laid
  // in the scene whose sprite, colour and shape the icon takes.
  std::vector<engine::Ref<engine::Image>> listaIcones;
  engine::Ref<engine::Button> btFechar;

  static inline PopupEntregaItem* instance = nullptr;

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;

  static PopupEntregaItem* GetInstance() { return instance; }

  // ---- operations ----
  void Mostrar(TipoAnimal tipo, int quantidade);
  void Mostrar(int quantidade);
  void Fechar();

  // ---- queries ----
  bool Mostrando() const;
  // The entry of listaIcones the icon shows now; -1 before any grant.
  int IconeMostrado() const { return iconeMostrado_; }

 private:
  void MostrarComIcone(int indice, int quantidade);
  int iconeMostrado_ = -1;
};

}  // namespace game
