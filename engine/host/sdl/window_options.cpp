/*
 * Splits the command line in two: the window flags go into WindowOptions, and everything else is
 * passed on in order for another parser. ExtractWindowOptions walks the arguments once, with
 * ParseSize checking the size text, and stops at the first bad value. Options set before that
 * point stay set, so a caller should not use them after a false return.
 */
#include "engine/host/sdl/window_options.h"

#include <charconv>
#include <string_view>

#include "engine/core/log.h"
#include "engine/host/headless/host_options.h"

namespace engine {
namespace {

// Splits at the first x, so "1280x720" and "1280X720" both work, while "1280x720x2" fails because
// "720x2" is not a whole number. A width that parsed stays written even when the height then
// fails.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const auto whole = [](std::string_view part, int& out) {
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // check is what refuses "720p". It also takes no leading space or plus sign.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out >= 64 && out <= 16384;
  };
  return whole(text.substr(0, x), width) && whole(text.substr(x + 1), height);
}

}  // namespace

// `rest` holds the argv pointers themselves, not copies, so argv must outlive it.
bool ExtractWindowOptions(int argc, const char* const* argv, WindowOptions& options,
                          std::vector<const char*>& rest, std::string& error) {
  rest.clear();
  if (argc > 0) rest.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    // A null entry is compared as empty text, since a string_view cannot be built from a null
    // pointer.
    const std::string_view arg = argv[i] ? argv[i] : "";
    std::string_view value;
    if (arg == "--fullscreen") {
      options.fullscreen = true;
      options.fullscreenGiven = true;
    } else if (arg == "--no-vsync") {
      options.vsync = false;
    } else if (arg == "--headless-gl") {
      options.headlessGl = true;
    } else if (FlagValue("--window", argc, argv, i, value)) {
      if (!ParseSize(value, options.width, options.height)) {
        error = Concat("--window needs WIDTHxHEIGHT, each 64 to 16384, got \"", value, "\"");
        return false;
      }
      // Recorded apart from the size, because `--window 1280x720` equals the defaults and could
      // not be told from no flag at all.
      options.sizeGiven = true;
    } else if (FlagValue("--render-scale", argc, argv, i, value)) {
      float scale = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
      // The range tests are written as negations so that "nan", which from_chars accepts, is
      // refused: every comparison with it is false.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !(scale >= 0.25f) ||
          !(scale <= 1)) {
        error = Concat("--render-scale needs a number from 0.25 to 1, got \"", value, "\"");
        return false;
      }
      options.renderScale = scale;
    } else if (FlagValue("--font", argc, argv, i, value)) {
      if (value.empty()) {
        error = "--font needs the path of a TTF or TTC file";
        return false;
      }
      options.font = value;
    } else {
      rest.push_back(argv[i]);
    }
  }
  return true;
}

// The sizes and ranges in this text are literals, so a change to the defaults in WindowOptions or
// to the limits above has to be repeated here.
const char* WindowUsageText() {
  return "\n"
         "Window (without --headless):\n"
         "  --window WxH       window size in points (default: as it was left, else 1280x720)\n"
         "  --fullscreen       start full screen; F11 toggles\n"
         "                     (the window's size, place and full screen are kept in janela.json in\n"
         "                     the data dir; these two flags win over it)\n"
         "  --no-vsync         do not wait for the display's refresh\n"
         "  --render-scale S   draw the 3D scene at S times the window's resolution (0.25 to 1,\n"
         "                     default 1), scaled up, the UI at full resolution: for slow machines\n"
         "  --font PATH        font file for the labels (default: WenQuanYi Micro Hei, else DejaVu Sans)\n"
         "\n"
         "Headless and drawn (no display needed):\n"
         "  --headless-gl      the headless run drawn by GL into an offscreen picture (Mesa's software\n"
         "                     renderer), so that the script command `screenshot` works\n"
         "  --window WxH       with --headless-gl: the picture's size, and the screen's (default 1280x720)\n"
         "  --font PATH        with --headless-gl: as for the window\n"
         "  --render-scale S   with --headless-gl: as for the window\n";
}

}  // namespace engine
