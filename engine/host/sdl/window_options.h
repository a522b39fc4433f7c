#pragma once
// The windowed host's own flags, taken out of the command line before the shared parser sees the
// rest:
//
//   --window WxH   window size in points (default: as the window was left, else 1280x720); with
//                  --headless-gl the offscreen picture's size, which is also the screen's
//   --fullscreen   start full screen (F11 toggles)
// A window opens as it was left (window_memory.h) unless --window or --fullscreen say otherwise:
// --window gives a window of that size, not full screen unless --fullscreen is given too.
//   --no-vsync     do not wait for the display's refresh
//   --headless-gl  no window: an offscreen GL context (SDL_VIDEODRIVER=offscreen) drawing the
//                  headless run, so that `screenshot` works; implies --headless
//   --font PATH    the TTF/TTC font for every label (default: found on the system)
//   --render-scale S  the 3D scene drawn at S (0.25..1, default 1) times the resolution and
//                  scaled up, the UI at full resolution: fewer pixels to shade on a slow machine

#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool sizeGiven = false;        // --window: the remembered size and full screen give way
  bool fullscreenGiven = false;  // --fullscreen
  bool vsync = true;
  bool headlessGl = false;
  float renderScale = 1;
  std::string font;  // empty: the system font
};

// Fills `options` from the flags above and leaves every other argument, in order and with argv[0],
// in `rest`. False with a reason for a bad --window or --font value.
bool ExtractWindowOptions(int argc, const char* const* argv, WindowOptions& options,
                          std::vector<const char*>& rest, std::string& error);
// The lines --help adds for these flags.
const char* WindowUsageText();

}  // namespace engine
