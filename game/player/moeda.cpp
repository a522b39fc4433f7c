/*
 * Credits the coin through two routes that share the coletada flag: a pickup, which hides the coin
 * at once, and a kid's drop, which leaves it visible so that its rise can play. NovaExibicao
 * clears the flag; a coin placed again without that call would credit nothing.
 */
#include "game/player/moeda.h"

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "game/player/player_status.h"

namespace game {

void Moeda::NovaExibicao() {
  ItemColetavel::NovaExibicao();
  coletada = false;
  // A coin taken back by the ring in the middle of its rise lands at rest at its new place.
  if (engine::ClipPlayer* clips = anim.Get(); clips && clips->CurrentClip() == kClipSubindo)
    if (clips->HasClip(kClipParada)) clips->Play(kClipParada);
}

void Moeda::Coletar() {
  if (coletada) return;
  coletada = true;
  TocarSom();
  if (PlayerStatus* status = PlayerStatus::GetInstance()) status->AddMoedasColetadas(1);
  EfeitoParticula();
  Esconder();
}

void Moeda::ColetadaDaCrianca() {
  if (coletada) return;
  if (engine::ClipPlayer* clips = anim.Get()) clips->Play(kClipSubindo);
  TocarSom();
  if (PlayerStatus* status = PlayerStatus::GetInstance()) status->AddMoedasColetadas(1);
  // From here a Coletar on the still visible, rising coin returns early, so it adds no second
  // credit.
  coletada = true;
}

void Moeda::Desativar() { GetNode().SetActive(false); }

ENGINE_REGISTER_COMPONENT(Moeda, [](engine::FieldTable<Moeda>& f) {
  f.Field("chanceDeCair", &Moeda::chanceDeCair);
  f.Field("som", &Moeda::som);
  f.Field("particulas", &Moeda::particulas);
  f.Field("anim", &Moeda::anim);
  f.Field("coletada", &Moeda::coletada);
})

}  // namespace game
