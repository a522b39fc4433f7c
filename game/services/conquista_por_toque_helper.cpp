/*
 * Turns a tap into an achievement unlock, passing the configured idConquista and the player's
 * profile to the social service.
 */
#include "game/services/conquista_por_toque_helper.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "game/progress/player_info.h"
#include "game/services/social_helper.h"

namespace game {

void ConquistaPorToqueHelper::OnTap() {
  // Either singleton can be null, and then no unlock is asked for.
  if (SocialHelper* social = SocialHelper::GetInstance())
    if (PlayerInfo* pi = PlayerInfo::GetInstance())
      social->DesbloquearConquistaImediatamente(*pi, idConquista);
  engine::Log::Line("Conquista desbloqueada: " + idConquista);
}

ENGINE_REGISTER_COMPONENT(ConquistaPorToqueHelper, [](engine::FieldTable<ConquistaPorToqueHelper>& f) {
  f.Field("idConquista", &ConquistaPorToqueHelper::idConquista);
})

}  // namespace game
