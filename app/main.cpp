// The Paw Bolt executable: reads the command line and hands the run to a host: the headless one
// with --headless, else the window (when this build has it).

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/headless/headless_host.h"
#include "engine/host/headless/host_options.h"
#include "engine/host/headless/run_recorder.h"
#include "engine/platform/device.h"
#include "game/bot/partida_automatica.h"
#include "game/bot/piloto_automatico.h"
#include "game/common/nome_cenarios.h"
#include "game/scene/game_scene.h"
#if PAWBOLT_WINDOW
#include "engine/host/sdl/sdl_host.h"
#include "engine/host/sdl/window_options.h"
#endif

namespace {

// The game's own defaults: its one scene and its assets, the installed copy beside the executable
// when there is one, else the source tree of this build.
engine::HostOptions GameDefaults() {
  engine::HostOptions defaults;
  defaults.scene = "Jogo";
  defaults.assetsDir = engine::DefaultAssetsDir(engine::ExecutablePath(), PAWBOLT_ASSETS_DIR);
  return defaults;
}

// The game's own flags:
//   --play        start a run at once, as the game-over screen's play-again does
//   --level N     with --play: the level to run (1 neighbourhood, 2 park, 3 Halloween, 4 North Pole)
//   --ads MODE    the advertising policy: sdk (the simulated SDK), proxy (its substitute), off (none)
//   --autoplay[=S] the bot plays a run (implies --play); S > 0 ends it after S seconds of game time
struct GameFlags {
  bool play = false;
  bool autoplay = false;
  float autoplaySeconds = 0;  // 0: until the game over
  int level = 0;              // 0: the last level played
  game::PoliticaAnuncios ads = game::PoliticaAnuncios::SDK;
};

constexpr const char* kGameUsage =
    "  --play             start a run at once, as after play-again (window and headless)\n"
    "  --level N          with --play: the level, 1 neighbourhood, 2 park, 3 Halloween, 4 North Pole\n"
    "                     (default: the last level played)\n"
    "  --ads MODE         the advertising policy: sdk (the simulated SDK, default), proxy (every\n"
    "                     rewarded ad offered, nothing shown, nothing granted) or off (no ads at all)\n"
    "  --autoplay[=S]     the bot plays a run by itself (implies --play; with --level too); headless\n"
    "                     without a script it prints one summary line at the game over; S > 0 ends\n"
    "                     the run after S seconds of game time\n";

// Takes the game's flags out of argv (argv[0] and every other argument stay in `rest`, in order).
// False with a reason for a bad --level.
bool ExtractGameFlags(const std::vector<const char*>& args, GameFlags& flags, std::vector<const char*>& rest,
                      std::string& error) {
  rest.clear();
  constexpr int kLastLevel = static_cast<int>(game::NomeCenarios::_ultimaChave) - 1;
  bool levelGiven = false;
  const int argc = static_cast<int>(args.size());
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = args[i] ? args[i] : "";
    std::string_view value;
    if (i == 0) {
      rest.push_back(args[i]);
    } else if (arg == "--play") {
      flags.play = true;
    } else if (arg == "--autoplay" || arg.starts_with("--autoplay=")) {
      flags.autoplay = flags.play = true;
      if (arg.size() > 10) {
        value = arg.substr(11);
        double seconds = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !(seconds > 0) ||
            seconds > 1e7) {
          error = engine::Concat("--autoplay= needs seconds of game time above 0, got \"", value, "\"");
          return false;
        }
        flags.autoplaySeconds = static_cast<float>(seconds);
      }
    } else if (engine::FlagValue("--level", argc, args.data(), i, value)) {
      int level = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), level);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || level < 1 ||
          level > kLastLevel) {
        error =
            engine::Concat("--level needs a level number from 1 to ", kLastLevel, ", got \"", value, "\"");
        return false;
      }
      flags.level = level;
      levelGiven = true;
    } else if (engine::FlagValue("--ads", argc, args.data(), i, value)) {
      if (value == "sdk") {
        flags.ads = game::PoliticaAnuncios::SDK;
      } else if (value == "proxy") {
        flags.ads = game::PoliticaAnuncios::PROXY;
      } else if (value == "off") {
        flags.ads = game::PoliticaAnuncios::OFF;
      } else {
        error = engine::Concat("--ads needs sdk, proxy or off, got \"", value, "\"");
        return false;
      }
    } else {
      rest.push_back(args[i]);
    }
  }
  if (levelGiven && !flags.play) {
    error = "--level chooses the level of --play; give --play too";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const engine::HostOptions defaults = GameDefaults();
  std::vector<const char*> args(argv, argv + argc);
#if PAWBOLT_WINDOW
  // The window's own flags come out first; the shared parser reads the rest.
  engine::WindowOptions window;
  std::string windowError;
  std::vector<const char*> afterWindow;
  if (!engine::ExtractWindowOptions(argc, argv, window, afterWindow, windowError)) {
    std::fprintf(stderr, "pawbolt: %s\nTry 'pawbolt --help'.\n", windowError.c_str());
    return 2;
  }
  args = std::move(afterWindow);
#endif
  GameFlags flags;
  std::vector<const char*> rest;
  std::string gameError;
  bool gameFlagsOk = ExtractGameFlags(args, flags, rest, gameError);
  engine::ParsedCommandLine line =
      engine::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), defaults);
  // A recorded run's script names the start it needs (`# args: --seed 7 --play`): those flags come
  // first, so any given on the command line still win.
  std::vector<std::string> scriptArgs;
  if (line.action == engine::HostAction::RUN && !line.options.script.empty() && line.options.script != "-")
    scriptArgs = engine::RunRecorder::ScriptArgs(line.options.script);
  if (!scriptArgs.empty()) {
    std::vector<const char*> withScript{args.front()};
    for (const std::string& arg : scriptArgs) withScript.push_back(arg.c_str());
    withScript.insert(withScript.end(), args.begin() + 1, args.end());
    flags = GameFlags{};
    gameFlagsOk = ExtractGameFlags(withScript, flags, rest, gameError);
    line = engine::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), defaults);
  }
  switch (line.action) {
    case engine::HostAction::HELP: std::fputs(engine::UsageText(defaults).c_str(), stdout);
#if PAWBOLT_WINDOW
      std::fputs(engine::WindowUsageText(), stdout);
#endif
      std::fputs("\nGame options:\n", stdout);
      std::fputs(kGameUsage, stdout);
      return 0;
    case engine::HostAction::VERSION:
      std::printf("pawbolt %s\n", engine::Device::Version().c_str());
      return 0;
    case engine::HostAction::USAGE_ERROR:
      std::fprintf(stderr, "pawbolt: %s\nTry 'pawbolt --help'.\n", line.error.c_str());
      return 2;
    case engine::HostAction::RUN: break;
  }
  if (!gameFlagsOk) {
    std::fprintf(stderr, "pawbolt: %s\nTry 'pawbolt --help'.\n", gameError.c_str());
    return 2;
  }
  engine::HostOptions options = line.options;
  // The recording's header: the game's flags that rebuild this start. The bot's presses are
  // recorded as input, so its replay needs no bot.
  if (flags.play) options.recordGameArgs += "--play";
  if (flags.level > 0) options.recordGameArgs += engine::Concat(" --level ", flags.level);
  options.recordGameArgs += flags.ads == game::PoliticaAnuncios::SDK     ? " --ads sdk"
                            : flags.ads == game::PoliticaAnuncios::PROXY ? " --ads proxy"
                                                                         : " --ads off";
  if (flags.play) game::PedirPartidaDireta(flags.level);
  game::EscolherPoliticaAnuncios(flags.ads);
  game::PilotoAutomatico::Pedir(flags.autoplay, flags.autoplaySeconds);
#if PAWBOLT_WINDOW
  if (window.headlessGl || !options.headless) return engine::SdlHost::Main(options, window);
#endif
  if (!options.headless) {
    std::fputs("pawbolt: the windowed host is not built yet; run with --headless (see --help)\n", stderr);
    return 0;
  }
  // The bot's own loop owns a run with no script; a script keeps its driver, and the line goes to the log.
  if (flags.autoplay && options.script.empty()) return game::JogarPartidaAutomatica(options);
  return engine::HeadlessHost::Main(options);
}
