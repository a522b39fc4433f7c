#pragma once
// Where the player's files live: prefs, saves, screenshots and the local service files. The folder is
// `--data-dir` when given, else $XDG_DATA_HOME/PawBolt, else $HOME/.local/share/PawBolt. Per the XDG
// base-directory rules an XDG_DATA_HOME that is empty or relative is ignored.

#include <string>
#include <string_view>

namespace engine {

class DataDir {
 public:
  static constexpr const char* kAppFolder = "PawBolt";

  // Pure: the environment values are passed in (nullptr when unset). Returns the folder, or an empty
  // string with `error` set when none can be worked out.
  static std::string Resolve(std::string_view overrideDir, const char* xdgDataHome, const char* home,
                             std::string& error);
  // Resolve with the process environment.
  static std::string ResolveFromEnvironment(std::string_view overrideDir, std::string& error);

  // Creates the folder and its missing parents (new ones private to the user). False with `error`
  // naming the folder and the cause (also logged) when it cannot be created or is not a folder.
  static bool Ensure(const std::string& dir, std::string& error);
};

}  // namespace engine
