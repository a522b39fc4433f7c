#include "game/player/item_coletavel.h"

#include "engine/core/component_type.h"
#include "game/services/audio_helper.h"

namespace game {

void ItemColetavel::TocarSom() {
  if (!som.empty()) AudioHelper::TocarSom2D(som);
}

ENGINE_REGISTER_COMPONENT(ItemColetavel, [](engine::FieldTable<ItemColetavel>& f) {
  f.Field("chanceDeCair", &ItemColetavel::chanceDeCair);
  f.Field("som", &ItemColetavel::som);
})

}  // namespace game
