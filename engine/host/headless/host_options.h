#pragma once
// The executable's command line, shared by its hosts:
//
//   pawbolt --headless [--seed N] [--dt S] [--data-dir DIR] [--script FILE|-] [--scene NAME] [--assets DIR]
//                      [--sdk-settings FILE] [--record FILE]
//   pawbolt --help | --version
//
// A value may follow its flag as the next argument or after '=' (--seed=7). The game supplies the
// defaults it knows (its scene, its assets folder); parsing never touches the file system.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct HostOptions {
  // The fastest frame the clock accepts unclamped, and the slowest a script may ask for.
  static constexpr float kMinFrameTime = 0.0001f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  bool headless = false;
  uint64_t seed = 1;
  float frameTime = 1.0f / 60.0f;
  std::string dataDir;  // empty: the platform's default folder
  std::string script;   // empty: none; "-" for standard input
  std::string scene;
  std::string assetsDir;
  std::string language;  // empty: from the locale
  // The outside services' settings (sdk_settings_json.h), read at start; empty: the defaults.
  std::string sdkSettings;
  // Where the run is recorded as a replayable script (RunRecorder); empty: not recorded.
  std::string record;
  // The game's own flags that rebuild this start (--play --level 2), for the recording's header.
  std::string recordGameArgs;
};

enum class HostAction { RUN, HELP, VERSION, USAGE_ERROR };

struct ParsedCommandLine {
  HostAction action = HostAction::RUN;
  HostOptions options;
  std::string error;  // for USAGE_ERROR: one line saying what was wrong
};

// argv[0] is the program and is skipped. --help and --version win over anything else on the line.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const HostOptions& defaults);

// A flag that takes a value, written "--name VALUE" or "--name=VALUE": true when argv[i] is that
// flag, with `value` its value (empty when none follows); `i` moves past a value given apart. The
// window's and the game's own flags read theirs through it.
bool FlagValue(std::string_view name, int argc, const char* const* argv, int& i, std::string_view& value);
// The text --help prints, with the defaults filled in.
std::string UsageText(const HostOptions& defaults);

// Where an installed game keeps its assets, relative to its executable's folder.
constexpr const char* kInstalledAssetsDir = "../share/pawbolt/assets";
// The default assets folder: "<folder of executable>/../share/pawbolt/assets" when that is a
// folder (an installed game), else `sourceTreeAssets` (the build's own tree). `executable` is the
// program's absolute path, ExecutablePath() for this process.
std::string DefaultAssetsDir(const std::string& executable, const std::string& sourceTreeAssets);
// This process's executable, symbolic links resolved; empty when it cannot be told.
std::string ExecutablePath();

}  // namespace engine
