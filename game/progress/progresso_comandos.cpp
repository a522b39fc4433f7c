// The automation driver's view of the profile: "get profile" answers the text a save would write
// right now, and "save" saves it, so scripts can check progress and make it reach the disk.

#include <string>

#include "engine/host/headless/automation_driver.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"

namespace game {
namespace {

engine::AutomationReply GetProfileCommand(engine::AutomationDriver&, engine::CommandArgs& args) {
  std::string error;
  if (!args.Done(error)) return engine::AutomationReply::Error(error);
  return engine::AutomationReply::Value(SaveGameManager::MontarTexto(*PlayerInfo::GetInstance()));
}

engine::AutomationReply SaveCommand(engine::AutomationDriver&, engine::CommandArgs& args) {
  std::string error;
  if (!args.Done(error)) return engine::AutomationReply::Error(error);
  SaveGameManager::Salvar(PlayerInfo::GetInstance());
  return engine::AutomationReply::Ok();
}

[[maybe_unused]] const bool registeredProgressoComandos =
    (engine::AutomationDriver::RegisterCommand(
         "get profile", "get profile: the save record's JSON text as a save would write it now",
         GetProfileCommand),
     engine::AutomationDriver::RegisterCommand(
         "save", "save: saves the profile under \"saveNew\" and flushes the prefs", SaveCommand),
     true);

}  // namespace
}  // namespace game
