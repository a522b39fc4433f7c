/*
 * Lists the animal record's fields by name in the engine's field table; the component holds data
 * only and overrides no hook.
 */
#include "game/player/animal.h"

#include "engine/core/component_type.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Animal, [](engine::FieldTable<Animal>& f) {
  f.Field("codigo", &Animal::codigo);
  f.Field("tipo", &Animal::tipo);
  f.Field("custoDesbloqueio", &Animal::custoDesbloqueio);
  f.Field("animator", &Animal::animator);
  f.Field("slotCapa", &Animal::slotCapa);
  f.Field("slotLabareda", &Animal::slotLabareda);
  f.Field("TagAnalytics", &Animal::TagAnalytics);
})

}  // namespace game
