/*
 * Turns a water pot pickup into stamina for the player status and one more pot in the player's
 * profile, each skipped if its object is absent.
 */
#include "game/player/item_estamina.h"

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"

namespace game {

void ItemEstamina::Coletar() {
  if (PlayerStatus* status = PlayerStatus::GetInstance())
    status->AddEstamina(static_cast<float>(qtdEstamina));
  TocarSom();
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->AddPotesDeAgua(1);
  // Must precede Esconder: the burst is a child of the item until this detaches it.
  EfeitoParticula();
  Esconder();
}

ENGINE_REGISTER_COMPONENT(ItemEstamina, [](engine::FieldTable<ItemEstamina>& f) {
  f.Field("chanceDeCair", &ItemEstamina::chanceDeCair);
  f.Field("som", &ItemEstamina::som);
  f.Field("particulas", &ItemEstamina::particulas);
  f.Field("anim", &ItemEstamina::anim);
  f.Field("qtdEstamina", &ItemEstamina::qtdEstamina);
})

}  // namespace game
