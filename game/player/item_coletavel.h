#pragma once
// Everything the animal picks up on the street: coins, the species collectible and the three
// power-ups. A pickup reacts when a collider tagged "Player" enters its trigger: it plays its sound,
// applies its effect, leaves its particle burst where it was and hides itself. Placement and
// recycling belong to the run controller (game_manager_moedas.cpp), which shows the same few
// objects again and again: each showing credits at most once, however many of the animal's
// colliders touch the item in one physics step.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class ClipPlayer;
class Collider;
}  // namespace engine

namespace game {

class ItemColetavel : public engine::Component {
  ENGINE_COMPONENT(ItemColetavel)
 public:
  static constexpr const char* kTagJogador = "Player";

  // fields
  int chanceDeCair = 1;                  // weight in the item draw
  std::string som;                       // pickup clip
  engine::Ref<engine::Node> particulas;  // the burst left behind, inactive on the template
  engine::Ref<engine::ClipPlayer> anim;  // the coin's "moeda_subindo"

  // hooks
  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // operations
  virtual void TocarSom();
  // Leaves the burst in the world where the item is, so that hiding the item does not hide it.
  void EfeitoParticula();
  // Puts the burst back under the item where the template laid it out.
  void RecolherParticulas();
  // The run controller shows this object at a new place: a fresh showing, which may credit again
  // (also when the object was still shown at its last place and so was never enabled anew).
  virtual void NovaExibicao();

  // queries
  bool ColetadoNestaExibicao() const { return coletadoNestaExibicao_; }

 protected:
  // What touching the item does; runs once per showing. The base plays its sound, leaves its burst
  // and hides.
  virtual void Coletar();
  void Esconder();

  engine::Vec3 posLocalInicialDasParticulas{0, 0, 0};

 private:
  engine::Quat rotLocalInicialDasParticulas_{1, 0, 0, 0};
  engine::Vec3 escalaLocalInicialDasParticulas_{1, 1, 1};
  bool coletadoNestaExibicao_ = false;
};

}  // namespace game
