#pragma once
// The free-items panel of the main menu: three rewarded videos, one per species collectible (balls
// of yarn for cats, bones for dogs, grapes for foxes). A video watched to the end gives
// kQtdPorAnuncio of its collectible, saved at once and announced by the item-delivered popup.
//
// Each offer shows its button while the policy has its video loaded, and its not-available note
// otherwise. While the panel shows, a routine looks again every second (game time) until all three
// are ready, so a video that finishes loading brings its button up without reopening the panel.
//
// The captions print kQtdPorAnuncio, the amount a video grants: the layout's amounts (qtdNovelos,
// qtdOssos, qtdUvas) are brought to it when the panel wakes, with a log line when one differed.
//
// A press listens to the policy's AoFecharRewarded until its video closes. The listener stays
// while the panel is closed in between (a reward that comes just after the close still reaches
// the player) and goes with the panel: the policy outlives the scene.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/tipo_animal.h"
#include "game/common/tipo_anuncio.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace game {

class MercadoItensGratis final : public engine::Component {
  ENGINE_COMPONENT(MercadoItensGratis)
 public:
  static constexpr int kQtdPorAnuncio = 10;  // what one video grants, and what the captions print

  // ---- fields ----
  engine::Ref<engine::Button> btVerAdsNovelos;
  engine::Ref<engine::Button> btVerAdsOssos;
  engine::Ref<engine::Button> btVerAdsUvas;
  engine::Ref<engine::Node> lbNaoDisponivelNovelos;
  engine::Ref<engine::Node> lbNaoDisponivelOssos;
  engine::Ref<engine::Node> lbNaoDisponivelUvas;
  int qtdNovelos = kQtdPorAnuncio;
  int qtdOssos = kQtdPorAnuncio;
  int qtdUvas = kQtdPorAnuncio;
  engine::Ref<engine::Label> lbNovelos;
  engine::Ref<engine::Label> lbOssos;
  engine::Ref<engine::Label> lbUvas;

  // ---- hooks ----
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // ---- button handlers ----
  void VerAdsPorNovelos();
  void VerAdsPorOssos();
  void VerAdsPorUvas();

  // ---- return handlers, on AoFecharRewarded while a video of theirs is under way ----
  void RetornoNovelos();
  void RetornoOssos();
  void RetornoUvas();

  // ---- refresh ----
  void AtualizarUI();
  engine::Routine VerificarAds();

  // ---- queries ----
  // True while a return handler waits on the policy's close event.
  bool Ouvindo() const { return ouvindoNovelos_ || ouvindoOssos_ || ouvindoUvas_; }

 private:
  void VerAdsPorItem(TipoAnuncioRewarded tipo);
  // The shared steps of the three return handlers, once the handler has left the event.
  void EntregarSeRecompensado(TipoAnuncioRewarded tipo, TipoAnimal especie);
  void PararDeOuvir();
  bool ouvindoNovelos_ = false;
  bool ouvindoOssos_ = false;
  bool ouvindoUvas_ = false;
};

}  // namespace game
