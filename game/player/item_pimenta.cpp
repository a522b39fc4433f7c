/*
 * Turns a pepper pickup into a timed call that drives the enemies off, and counts it in the
 * player's profile.
 */
#include "game/player/item_pimenta.h"

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"

namespace game {

void ItemPimenta::Coletar() {
  // PIMENTA tells the game manager the reason; without a manager, the pickup is still counted and
  // hidden.
  if (GameManager* gm = GameManager::GetInstance())
    gm->AfastarInimigos(static_cast<float>(duracao), MotivoAfastar::PIMENTA);
  TocarSom();
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->AddPimentasColetads(1);
  EfeitoParticula();
  Esconder();
}

ENGINE_REGISTER_COMPONENT(ItemPimenta, [](engine::FieldTable<ItemPimenta>& f) {
  f.Field("chanceDeCair", &ItemPimenta::chanceDeCair);
  f.Field("som", &ItemPimenta::som);
  f.Field("particulas", &ItemPimenta::particulas);
  f.Field("anim", &ItemPimenta::anim);
  f.Field("duracao", &ItemPimenta::duracao);
})

}  // namespace game
