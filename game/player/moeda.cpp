#include "game/player/moeda.h"

#include "engine/core/component_type.h"
#include "engine/core/node.h"

namespace game {

void Moeda::ColetadaDaCrianca() {}

void Moeda::Desativar() { GetNode().SetActive(false); }

ENGINE_REGISTER_COMPONENT(Moeda, [](engine::FieldTable<Moeda>& f) {
  f.Field("chanceDeCair", &Moeda::chanceDeCair);
  f.Field("som", &Moeda::som);
  f.Field("coletada", &Moeda::coletada);
})

}  // namespace game
