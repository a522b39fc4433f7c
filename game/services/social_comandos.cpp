// The automation driver's hands on the game service controls, for scripts and tests until the
// menu and game-over screens hold the buttons:
//   social login | logout | achievements | leaderboards   the buttons' operations
//   social run SPECIES LEVEL METRES                        the check after a run (ReportarFimDaCorrida)
//   social state                                           {"signedIn", "player", "prompt", "screen"}

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/sdk/sdk.h"
#include "game/progress/player_info.h"
#include "game/services/social_helper.h"

namespace game {
namespace {

// Reads the operation word first, then parses whatever that operation takes. Arguments are checked
// to the end before anything is called, so a refused command changes nothing.
engine::AutomationReply SocialCommand(engine::AutomationDriver&, engine::CommandArgs& args) {
  std::string error;
  std::string what;
  if (!args.Word("what", what, error)) return engine::AutomationReply::Error(error);
  SocialHelper* social = SocialHelper::GetInstance();
  // Answered before the SocialHelper check, since it reads the local services directly and works
  // in a scene without that component.
  if (what == "state") {
    if (!args.Done(error)) return engine::AutomationReply::Error(error);
    engine::World* world = engine::World::Current();
    engine::Sdk* sdk = world ? world->GetSystem<engine::Sdk>() : nullptr;
    if (!sdk) return engine::AutomationReply::Error("social: no game services in this world");
    engine::LocalGameServices& g = sdk->GamesSim();
    return engine::AutomationReply::Value(
        {{"signedIn", g.IsSignedIn()},
         {"player", g.PlayerName()},
         {"prompt", g.IsPromptOpen()},
         {"screen", g.IsScreenOpen() ? engine::GameScreenName(g.OpenScreen()) : ""}});
  }
  if (!social) return engine::AutomationReply::Error("social: no SocialHelper in the scene");
  if (what == "run") {
    // The level may lie outside 1 to 4: such a run still goes through the achievement check but
    // matches no leaderboard. The INT32_MAX limit on metres makes the cast to int below lossless.
    int64_t especie = 0, nivel = 0, metros = 0;
    if (!args.Int("species", 0, 4, especie, error) || !args.Int("level", 0, 1000, nivel, error) ||
        !args.Int("metres", 0, INT32_MAX, metros, error) || !args.Done(error))
      return engine::AutomationReply::Error(error);
    social->ReportarFimDaCorrida(*PlayerInfo::GetInstance(), static_cast<TipoAnimal>(especie),
                                 static_cast<int>(nivel), static_cast<int>(metros));
    return engine::AutomationReply::Ok();
  }
  if (!args.Done(error)) return engine::AutomationReply::Error(error);
  // Ok means the operation was called, not that it had an effect. Signed out, for instance,
  // achievements opens nothing; social state shows what really happened.
  if (what == "login")
    social->Logar();
  else if (what == "logout")
    social->Deslogar();
  else if (what == "achievements")
    social->MostrarConquistasUI();
  else if (what == "leaderboards")
    social->MostrarPlacaresUI();
  else
    return engine::AutomationReply::Error(
        "social: expected login, logout, achievements, leaderboards, run or state, got \"" + what + "\"");
  return engine::AutomationReply::Ok();
}

// Registered during static initialisation, so the command exists without any scene or component
// asking for it.
[[maybe_unused]] const bool registeredSocialComandos =
    (engine::AutomationDriver::RegisterCommand(
         "social",
         "social login|logout|achievements|leaderboards|state, social run SPECIES LEVEL METRES: the game "
         "service controls",
         SocialCommand),
     true);

}  // namespace
}  // namespace game
