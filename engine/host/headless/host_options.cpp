/*
 * Turns the command line into host options and finds the folders that depend on where the
 * executable lies. Parsing starts from the caller's defaults and overwrites what the line names,
 * so a flag left out keeps its default. It goes on after a mistake, keeps the first error and
 * decides the action only at the end. The path helpers are separate from parsing: the executable's
 * path feeds the choice of assets folder.
 */
#include "engine/host/headless/host_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "engine/core/log.h"
#include "engine/host/headless/command_args.h"

namespace engine {
namespace {

// Splits "--flag=value" into its two parts; `hasValue` says whether '=' was there.
std::string_view FlagName(std::string_view arg, std::string_view& value, bool& hasValue) {
  // The first '=' splits, so "--data-dir=/a=b" gives "/a=b". Without a split `value` is left
  // untouched, and "--seed=" counts as having a value, an empty one.
  const size_t eq = arg.find('=');
  hasValue = arg.starts_with("--") && eq != std::string_view::npos;
  if (!hasValue) return arg;
  value = arg.substr(eq + 1);
  return arg.substr(0, eq);
}

}  // namespace

bool FlagValue(std::string_view name, int argc, const char* const* argv, int& i, std::string_view& value) {
  const std::string_view arg = argv[i] ? argv[i] : "";
  if (arg == name) {
    // The next argument is taken whatever it looks like, even when it starts with '-'. With
    // nothing after the flag, `i` stays put and the value is empty.
    value = i + 1 < argc && argv[i + 1] ? std::string_view(argv[++i]) : std::string_view();
    return true;
  }
  // The '=' must come right after the name: for "--level", "--level=2" gives "2" but "--levels=2"
  // is no match.
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const HostOptions& defaults) {
  ParsedCommandLine out;
  out.options = defaults;
  HostOptions& o = out.options;
  bool help = false, version = false;

  for (int i = 1; i < argc; ++i) {
    std::string_view value;
    bool hasValue = false;
    const std::string_view flag = FlagName(argv[i] ? argv[i] : "", value, hasValue);

    if (flag == "--help" || flag == "-h") {
      // Parsing continues, as a later flag may still matter: "--version --help" ends as HELP.
      help = true;
      continue;
    }
    if (flag == "--version") {
      version = true;
      continue;
    }
    if (flag == "--headless" && !hasValue) {
      o.headless = true;
      continue;
    }
    // Each flag listed here needs its own branch in the chain below. The final else stands for
    // --assets, so a flag added only here would overwrite assetsDir.
    const bool takesValue = flag == "--seed" || flag == "--dt" || flag == "--data-dir" ||
                            flag == "--script" || flag == "--scene" || flag == "--assets" ||
                            flag == "--lang" || flag == "--sdk-settings" || flag == "--record";
    if (!takesValue) {
      if (out.error.empty())
        out.error = flag.starts_with("-") ? Concat("unknown option ", argv[i])
                                          : Concat("unexpected argument \"", argv[i], "\"");
      continue;
    }
    if (!hasValue) {
      if (i + 1 >= argc || !argv[i + 1]) {
        if (out.error.empty()) out.error = Concat(flag, " needs a value");
        continue;
      }
      // A lone "-" is accepted as a value, which is how "--script -" selects standard input.
      value = argv[++i];
    }
    // An empty --data-dir means the default folder, and an empty --assets is left for
    // StartHostWorld to refuse. For the other flags this error is set first, so "--seed=" reports
    // a missing value and the number check below does not replace it.
    if (out.error.empty() && value.empty() && flag != "--data-dir" && flag != "--assets")
      out.error = Concat(flag, " needs a value");

    if (flag == "--seed") {
      int64_t seed = 0;
      // Negative seeds are refused before the cast, which would turn -1 into 18446744073709551615.
      if (!CommandArgs::ParseInt(value, seed) || seed < 0) {
        if (out.error.empty())
          out.error = Concat("--seed needs a whole number from 0 up, got \"", value, "\"");
      } else {
        o.seed = static_cast<uint64_t>(seed);
      }
    } else if (flag == "--dt") {
      double dt = 0;
      // The limits are floats widened to double: 0.0001f is slightly below 0.0001, so typing
      // 0.0001 passes, and 1/3 becomes about 0.33333334, so 0.3333333333 passes while 0.5 is
      // refused. A refused value leaves the default frame time in place.
      if (!CommandArgs::ParseNumber(value, dt) || dt < HostOptions::kMinFrameTime ||
          dt > HostOptions::kMaxFrameTime + 1e-9) {
        if (out.error.empty())
          out.error = Concat("--dt needs seconds per frame from ", HostOptions::kMinFrameTime, " to ",
                             HostOptions::kMaxFrameTime, ", got \"", value, "\"");
      } else {
        o.frameTime = static_cast<float>(dt);
      }
    } else if (flag == "--data-dir") {
      o.dataDir = value;
    } else if (flag == "--script") {
      o.script = value;
    } else if (flag == "--record") {
      o.record = value;
    } else if (flag == "--sdk-settings") {
      o.sdkSettings = value;
    } else if (flag == "--scene") {
      o.scene = value;
    } else if (flag == "--lang") {
      // A language code as the locale gives it ("pt", "en", "zh"); letters, '-' and '_' only.
      const bool plain = value.size() <= 16 &&
                         value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") ==
                             std::string::npos;
      if (!plain && out.error.empty())
        out.error = Concat("--lang needs a language code such as pt or en, got \"", value, "\"");
      else
        o.language = value;
    } else {
      o.assetsDir = value;
    }
  }

  // Help and version outrank errors, so "--seed x --help" prints the help. `error` may then still
  // be set, so callers should go by `action`.
  if (help) {
    out.action = HostAction::HELP;
  } else if (version) {
    out.action = HostAction::VERSION;
  } else if (!out.error.empty()) {
    out.action = HostAction::USAGE_ERROR;
  }
  return out;
}

// The lower --dt limit comes from its constant, but the upper one is typed out as 0.333 and must
// be edited by hand if kMaxFrameTime changes.
std::string UsageText(const HostOptions& d) {
  return Concat(
      "Usage: pawbolt [options]\n"
      "       pawbolt --headless [options]\n"
      "       pawbolt --help | --version\n"
      "\n"
      "Runs Paw Bolt in a window. With --headless it runs with no window, a fixed frame time and an\n"
      "automation script that drives the game and answers one JSON line per command on stdout.\n"
      "\n"
      "Options:\n"
      "  --headless         run without a window\n"
      "  --seed N           seed of the random generator (default ",
      d.seed, ")\n", "  --dt S             seconds per frame, ", HostOptions::kMinFrameTime,
      " to 0.333 (default ", d.frameTime,
      ")\n"
      "  --data-dir DIR     where prefs, saves and the log live (default $XDG_DATA_HOME/PawBolt,\n"
      "                     else ~/.local/share/PawBolt)\n"
      "  --script FILE|-    automation script to run, '-' for standard input; without one the\n"
      "                     scene is loaded and the run ends\n"
      "  --scene NAME       scene to load (default ",
      d.scene.empty() ? "none" : d.scene, ")\n", "  --assets DIR       assets folder (default ",
      d.assetsDir.empty() ? "none" : d.assetsDir, ")\n",
      "  --lang CODE        force the system language (pt, en, es, fr, de, zh), as the first start sees it\n",
      "  --sdk-settings FILE  the simulated outside services' latencies and faults, as JSON\n"
      "                     (docs/automation.md, \"Outside services\"); a bad file stops the start\n",
      "  --record FILE      write the run, its seed, frame times and every input, as a script that\n"
      "                     `--headless --script FILE` replays frame for frame (window and headless)\n",
      "  --help             this text\n"
      "  --version          the version\n"
      "\n"
      "Exit codes: 0 when the run (or the script) ends, 1 when it cannot start, 2 for a bad command line.\n"
      "The script commands are listed by the script command `help` and in docs/automation.md.\n");
}

std::string DefaultAssetsDir(const std::string& executable, const std::string& sourceTreeAssets) {
  const size_t slash = executable.find_last_of('/');
  if (slash != std::string::npos) {
    // The slash is kept, so "/opt/game/bin/pawbolt" gives "/opt/game/bin/../share/pawbolt/assets".
    const std::string installed = Concat(executable.substr(0, slash + 1), kInstalledAssetsDir);
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as installed.
    if (::stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return installed;
  }
  // Also reached when `executable` is empty or has no slash. This path is returned without
  // checking that it exists.
  return sourceTreeAssets;
}

std::string ExecutablePath() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path short without reporting it, so a completely filled buffer is treated
  // as a failure. The empty result makes DefaultAssetsDir fall back to the source tree.
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  // readlink writes no terminator; the returned count alone tells where the path ends.
  path.resize(static_cast<size_t>(n));
  return path;
}

}  // namespace engine
