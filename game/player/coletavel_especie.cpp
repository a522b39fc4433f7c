/*
 * Replaces the base pickup step, which OnTriggerEnter runs once per showing, with one that also
 * credits quantidade to the player status.
 */
#include "game/player/coletavel_especie.h"

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "game/player/player_status.h"

namespace game {

void ColetavelEspecie::Coletar() {
  TocarSom();
  // With no player status the item still sounds, bursts and hides, but credits nothing.
  if (PlayerStatus* status = PlayerStatus::GetInstance()) status->AddColetavel(quantidade);
  EfeitoParticula();
  Esconder();
}

ENGINE_REGISTER_COMPONENT(ColetavelEspecie, [](engine::FieldTable<ColetavelEspecie>& f) {
  f.Field("chanceDeCair", &ColetavelEspecie::chanceDeCair);
  f.Field("som", &ColetavelEspecie::som);
  f.Field("particulas", &ColetavelEspecie::particulas);
  f.Field("anim", &ColetavelEspecie::anim);
  f.Field("tipo", &ColetavelEspecie::tipo);
  f.Field("quantidade", &ColetavelEspecie::quantidade);
})

}  // namespace game
