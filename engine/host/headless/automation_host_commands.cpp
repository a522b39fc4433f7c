// Commands about the run itself: help, screenshot, quit.

#include "engine/core/log.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"

namespace engine {

// Adds the commands about the run rather than the game: listing what can be typed, saving the
// drawn picture and ending the run. None of them steps a frame. Asking to quit only sets a flag on
// the driver, so that command still returns its own answer like the others.
void AutomationDriver::AddHostCommands() {
  AddCommand("help", "help: every command's usage, in a list", [](AutomationDriver& d, CommandArgs& args) {
    std::string error;
    if (!args.Done(error)) return AutomationReply::Error(error);
    Json usages = Json::array();
    // The table is read when the command runs, so commands a game added after the driver was
    // constructed are listed too.
    for (const CommandEntry& entry : d.Commands().Entries()) usages.push_back(entry.usage);
    return AutomationReply::Value(std::move(usages));
  });

  AddCommand("screenshot",
             "screenshot FILE: writes the last drawn frame as an image (relative to the data dir); "
             "headless runs answer why they cannot",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string file, error;
               RenderSystem* render = d.Need<RenderSystem>("RenderSystem", error);
               // A world without a render system is answered first, whatever the arguments are.
               if (!render || !args.Word("FILE", file, error) || !args.Done(error))
                 return AutomationReply::Error(error);
               // Screenshots live with the player's other files unless told otherwise.
               if (file.front() != '/')
                 if (const Platform* platform = d.GetWorld().GetSystem<Platform>();
                     platform && !platform->dataDir.empty())
                   file = platform->dataDir + "/" + file;
               if (!render->Screenshot(file, error)) return AutomationReply::Error(error);
               // Answers the path actually used: with the data directory /data, shot.png comes
               // back as /data/shot.png.
               return AutomationReply::Ok().With("file", file);
             });

  AddCommand("quit", "quit: answers, then the run ends with exit code 0",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               if (!args.Done(error)) return AutomationReply::Error(error);
               d.RequestQuit();
               return AutomationReply::Ok();
             });
}

}  // namespace engine
