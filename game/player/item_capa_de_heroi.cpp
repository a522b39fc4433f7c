/*
 * Turns a cape pickup into a flight request to the run's GameManager and one more cape in the
 * player's profile.
 */
#include "game/player/item_capa_de_heroi.h"

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"

namespace game {

void ItemCapaDeHeroi::Coletar() {
  if (GameManager* gm = GameManager::GetInstance()) gm->AtivarModoAereo(static_cast<float>(duracao));
  TocarSom();
  // Looked up apart from the game manager, so either effect still happens when the other object is
  // absent.
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->AddCapasColetadas(1);
  Esconder();
}

ENGINE_REGISTER_COMPONENT(ItemCapaDeHeroi, [](engine::FieldTable<ItemCapaDeHeroi>& f) {
  f.Field("chanceDeCair", &ItemCapaDeHeroi::chanceDeCair);
  f.Field("som", &ItemCapaDeHeroi::som);
  f.Field("particulas", &ItemCapaDeHeroi::particulas);
  f.Field("anim", &ItemCapaDeHeroi::anim);
  f.Field("duracao", &ItemCapaDeHeroi::duracao);
})

}  // namespace game
