#include "game/player/item_coletavel.h"

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "game/services/audio_helper.h"

namespace game {

void ItemColetavel::Awake() {
  if (engine::Node* p = particulas.Get()) {
    posLocalInicialDasParticulas = p->LocalPosition();
    rotLocalInicialDasParticulas_ = p->LocalRotation();
    escalaLocalInicialDasParticulas_ = p->LocalScale();
  }
}

void ItemColetavel::OnEnable() { NovaExibicao(); }

void ItemColetavel::NovaExibicao() { coletadoNestaExibicao_ = false; }

void ItemColetavel::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetNode().CompareTag(kTagJogador)) return;
  // A second collider of the animal entering in the same step finds the item already taken.
  if (coletadoNestaExibicao_ || !GetNode().ActiveInHierarchy()) return;
  coletadoNestaExibicao_ = true;
  Coletar();
}

void ItemColetavel::Coletar() {
  TocarSom();
  EfeitoParticula();
  Esconder();
}

void ItemColetavel::Esconder() { GetNode().SetActive(false); }

void ItemColetavel::TocarSom() {
  if (!som.empty()) AudioHelper::TocarSom2D(som);
}

void ItemColetavel::RecolherParticulas() {
  engine::Node* p = particulas.Get();
  if (!p) return;
  p->SetParent(&GetNode(), false);
  p->SetLocalPosition(posLocalInicialDasParticulas);
  p->SetLocalRotation(rotLocalInicialDasParticulas_);
  p->SetLocalScale(escalaLocalInicialDasParticulas_);
}

void ItemColetavel::EfeitoParticula() {
  engine::Node* p = particulas.Get();
  if (!p) return;
  // A burst detached by an earlier pickup of this pooled item comes back to it first.
  RecolherParticulas();
  p->SetParent(nullptr, true);
  // Still shown from the last pickup: shown again, so that its emitters start over.
  if (p->ActiveSelf()) p->SetActive(false);
  p->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(ItemColetavel, [](engine::FieldTable<ItemColetavel>& f) {
  f.Field("chanceDeCair", &ItemColetavel::chanceDeCair);
  f.Field("som", &ItemColetavel::som);
  f.Field("particulas", &ItemColetavel::particulas);
  f.Field("anim", &ItemColetavel::anim);
})

}  // namespace game
