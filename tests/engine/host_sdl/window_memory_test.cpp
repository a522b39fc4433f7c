// The window as the player left it: the real windowed host on SDL's offscreen driver (a window
// there has a size, a place and full screen, on one display), opened, changed and closed, then
// opened again on the same data dir.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/host/sdl/window_memory.h"
#include "engine/host/sdl/window_options.h"
#include "support/test_support.h"
#include "tests/engine/host_sdl/offscreen_host.h"

namespace {

// Checks that a window's size, place and full screen state pass from one host to the next through
// a file in the data dir. Most tests open a host with OpenRememberingWindow, which parses
// arguments as the program would, and read the result with LookAtWindow. Where a test looks at
// what closing wrote, the host sits in an inner block, so its destructor has run before the file
// is read or a second host opens. The rule that picks a spot is also tested by itself on made-up
// displays, with no window at all.
void BuildWindowMemoryScene(engine::World& world) { offscreen::AddCamera(world); }
// The comma expression registers the scene while static objects are initialised, before a test
// runs, and yields true just to have a value to store. The name must match options.scene in
// OpenRememberingWindow.
[[maybe_unused]] const bool windowMemorySceneRegistered =
    (engine::World::RegisterScene("WindowMemoryScene", BuildWindowMemoryScene), true);

// A real window (not --headless-gl) as `pawbolt ARGS` would open it, on `dir`.
std::unique_ptr<engine::SdlHost> OpenRememberingWindow(const std::string& dir,
                                                       std::vector<const char*> args = {}) {
  // The first entry stands for the program's name, as in main, so the caller's arguments start at
  // index 1.
  std::vector<const char*> argv = {"pawbolt"};
  argv.insert(argv.end(), args.begin(), args.end());
  engine::WindowOptions window;
  std::vector<const char*> rest;
  std::string error;
  // EXPECT and not ASSERT: gtest's ASSERT macros return void, which a function returning a pointer
  // cannot do. The same goes for ADD_FAILURE with a null return further down.
  EXPECT_TRUE(engine::ExtractWindowOptions(static_cast<int>(argv.size()), argv.data(), window, rest, error))
      << error;
  // Without vsync, presenting does not wait for the display; the tests pass their own frame times
  // to Frame.
  window.vsync = false;
  engine::HostOptions options;
  options.dataDir = dir;
  options.assetsDir = dir;
  options.scene = "WindowMemoryScene";
  auto host = std::make_unique<engine::SdlHost>(options, window);
  bool noDisplay = false;
  // Start runs only if Open succeeded, and either one leaves its reason in error. Callers must
  // check for null before they use the host.
  if (!host->Open(error, noDisplay) || !host->Start(error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return host;
}

// Width and height are the plain window's, even in full screen. The place is whatever SDL reports,
// so it can be compared with the remembered one just for a plain window.
struct SeenWindow {
  int width = 0, height = 0, x = 0, y = 0;
  bool fullscreen = false;
};

SeenWindow LookAtWindow(engine::SdlHost& host) {
  SeenWindow s;
  SDL_GetWindowPosition(host.Window(), &s.x, &s.y);
  // The host's placement gives the size first, and SDL's live size replaces it unless the window
  // is full screen. There SDL would report the full screen size and hide the plain one underneath.
  s.width = host.Placement().width;
  s.height = host.Placement().height;
  if (!host.Fullscreen()) SDL_GetWindowSize(host.Window(), &s.width, &s.height);
  s.fullscreen = host.Fullscreen();
  return s;
}

// Apart from its kind the event is zeroed, with no coordinates in it, so a test must move or size
// the SDL window before it hands this over.
SDL_Event WindowMemoryEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

// Needs SDL's video running, so call it while a host is open.
SDL_Rect FirstDisplayBounds() {
  SDL_Rect r{};
  SDL_GetDisplayBounds(0, &r);
  return r;
}

TEST(WindowMemoryTest, TheWindowComesBackAsItWasLeft) {
  struct Case {
    const char* name;
    int width, height, x, y;
    bool fullscreen;
  };
  // None of these sizes is the 1280x720 a window gets with nothing remembered, so a host that
  // forgot would fail in each case.
  const Case cases[] = {
      {"a size and a place", 640, 480, 100, 50, false},
      {"another place", 500, 400, 7, 300, false},
      {"full screen, over a window of its own size and place", 600, 360, 30, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    {
      auto host = OpenRememberingWindow(dir.Path());
      ASSERT_TRUE(host);
      SDL_SetWindowSize(host->Window(), c.width, c.height);
      SDL_SetWindowPosition(host->Window(), c.x, c.y);
      EXPECT_TRUE(host->HandleEvent(WindowMemoryEvent(SDL_WINDOWEVENT_MOVED)));
      // Full screen comes after the size and place are set, so those of the plain window are what
      // must survive: the third case expects 600x360 back, not the display's size.
      if (c.fullscreen) {
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        EXPECT_TRUE(host->HandleEvent(f11));
        ASSERT_TRUE(host->Fullscreen());
      }
    }  // closed: written at exit
    auto again = OpenRememberingWindow(dir.Path());
    ASSERT_TRUE(again);
    const SeenWindow seen = LookAtWindow(*again);
    EXPECT_EQ(seen.fullscreen, c.fullscreen);
    EXPECT_EQ(seen.width, c.width);
    EXPECT_EQ(seen.height, c.height);
    // SDL puts a full screen window at its display's corner, so the plain window's place cannot be
    // read from it.
    if (!c.fullscreen) {
      EXPECT_EQ(seen.x, c.x);
      EXPECT_EQ(seen.y, c.y);
    }
  }
}

// A drag sends many moves: the file is written once they have settled, not at each one.
TEST(WindowMemoryTest, AChangeIsWrittenOnceItHasSettled) {
  testsupport::TempDir dir;
  auto host = OpenRememberingWindow(dir.Path());
  ASSERT_TRUE(host);
  const std::string path = dir.File(engine::WindowMemory::kFileName);
  // Five moves, 0.05 s apart, go through SDL's own queue instead of straight to HandleEvent. The
  // wait before writing must be longer than that gap, or the file would already exist after the
  // loop.
  for (int x = 10; x <= 50; x += 10) {
    SDL_SetWindowPosition(host->Window(), x, 20);
    SDL_Event moved = WindowMemoryEvent(SDL_WINDOWEVENT_MOVED);
    ASSERT_EQ(SDL_PushEvent(&moved), 1);
    host->Frame(0.05f);
  }
  EXPECT_FALSE(std::filesystem::exists(path)) << "still moving";
  // Twelve quiet frames make 0.6 s, within which the write must happen. The host is still open, so
  // the write at exit cannot be what creates the file.
  for (int i = 0; i < 12; ++i) host->Frame(0.05f);
  ASSERT_TRUE(std::filesystem::exists(path));
  const nlohmann::json doc = nlohmann::json::parse(testsupport::ReadFile(path));
  // A missing key gives -1, which matches neither number; 50 is the last of the five moves.
  EXPECT_EQ(doc.value("x", -1), 50);
  EXPECT_EQ(doc.value("y", -1), 20);
}

TEST(WindowMemoryTest, APlaceOnNoDisplayNowIsCentred) {
  struct Case {
    const char* name;
    int x, y;
    bool kept;
  };
  // With a window of 320x200, x -2000 puts its right edge at -1680, and y -200 puts its bottom
  // edge at 0, just above a display that starts there.
  const Case cases[] = {
      {"on the display", 40, 60, true},
      {"far right and down, a display that is gone", 5000, 4000, false},
      {"left of every display", -2000, 60, false},
      {"its top above the display: no title bar to grab", 40, -200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File(engine::WindowMemory::kFileName),
                           nlohmann::json{{"width", 320}, {"height", 200}, {"x", c.x}, {"y", c.y}}.dump());
    auto host = OpenRememberingWindow(dir.Path());
    ASSERT_TRUE(host);
    const SDL_Rect d = FirstDisplayBounds();  // while SDL runs
    const SeenWindow seen = LookAtWindow(*host);
    EXPECT_EQ(seen.width, 320);
    // A place that is not kept gives way to the display's middle: on a display 1024 wide starting
    // at 0, x is (1024 - 320) / 2 = 352.
    EXPECT_EQ(seen.x, c.kept ? c.x : d.x + (d.w - 320) / 2);
    EXPECT_EQ(seen.y, c.kept ? c.y : d.y + (d.h - 200) / 2);
  }
}

// Which spot, on two displays side by side: the pure rule the host applies to SDL's displays.
TEST(WindowMemoryTest, ChoosesTheRememberedPlaceOnlyWhereItsTopCanBeGrabbed) {
  // The second display begins at x 1920, where the first ends, and is 56 points shorter.
  const std::vector<SDL_Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    engine::WindowPlacement placement;
    bool centred;
    int display;
  };
  auto at = [](int x, int y, int display, bool fullscreen = false) {
    engine::WindowPlacement p;
    p.width = 800;
    p.height = 600;
    p.hasPosition = true;
    p.x = x;
    p.y = y;
    p.display = display;
    p.fullscreen = fullscreen;
    return p;
  };
  // Loses its place but keeps display 1, which shows that centring follows the remembered display
  // and does not fall back to the first.
  engine::WindowPlacement nowhere = at(0, 0, 1);
  nowhere.hasPosition = false;
  // The windows are 800x600. At x 1800 the left 120 points are still on the first display, which
  // is enough; at x -780 just 20 points show, and at y 1070 just 10 rows, which is not. Display 2
  // is past the end of the list, so display 0 takes over. In full screen the remembered display
  // decides, even when the plain window's place lies on another.
  const Case cases[] = {
      {"on the first", at(100, 100, 0), false, 0},
      {"on the second", at(2000, 100, 1), false, 1},
      {"straddling both", at(1800, 100, 0), false, 0},
      {"only its last 20 points on the first", at(-780, 100, 0), true, 0},
      {"below both", at(100, 1070, 0), true, 0},
      {"its display gone: centred on the first", at(4000, 100, 2), true, 0},
      {"no place known: centred on its display", nowhere, true, 1},
      {"full screen on the second, its plain window left on the first", at(100, 100, 1, true), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::WindowSpot spot = engine::WindowMemory::ChooseSpot(c.placement, displays);
    EXPECT_EQ(spot.centred, c.centred);
    EXPECT_EQ(spot.display, c.display);
    if (!c.centred) {
      EXPECT_EQ(spot.x, c.placement.x);
      EXPECT_EQ(spot.y, c.placement.y);
    }
  }
}

TEST(WindowMemoryTest, ABrokenFileIsReportedAndKeptAsideNeverWrittenOver) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", "{\"width\": 640, "},
      {"not an object", "[640, 480]"},
      {"a size in words", "{\"width\": \"big\", \"height\": 480}"},
      {"a size too small", "{\"width\": 10, \"height\": 480}"},
      {"a width without a height", "{\"width\": 640}"},
      {"full screen as a number", "{\"fullscreen\": 1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir.File(engine::WindowMemory::kFileName);
    testsupport::WriteFile(path, c.text);
    // Cleared for each case, so that the message found below comes from this opening and not from
    // the case before.
    engine::Log::ClearMemory();
    {
      auto host = OpenRememberingWindow(dir.Path());
      ASSERT_TRUE(host);
      const SeenWindow seen = LookAtWindow(*host);
      EXPECT_EQ(seen.width, 1280) << "as if nothing were remembered";
      EXPECT_EQ(seen.height, 720);
      EXPECT_FALSE(seen.fullscreen);
      EXPECT_TRUE(engine::Log::Contains("kept as " + path + ".broken-1"));
    }
    // Read after the host has closed and written its own file, so the player's text must have come
    // through that as well, byte for byte.
    EXPECT_EQ(testsupport::ReadFile(path + ".broken-1"), c.text);
    // The next start reads what this one left, not the broken file.
    const nlohmann::json doc = nlohmann::json::parse(testsupport::ReadFile(path));
    EXPECT_EQ(doc.value("width", 0), 1280);
    EXPECT_FALSE(std::filesystem::exists(path + ".broken-2"));
  }
}

TEST(WindowMemoryTest, TheCommandLineWinsOverTheRememberedWindow) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    int width, height;
    bool fullscreen;
  };
  // The remembered window is full screen, so --window alone must also bring back a plain one.
  // --fullscreen alone keeps 640x480 as the size underneath. The size is given once as a separate
  // argument and once after an equals sign.
  const Case cases[] = {
      {"nothing said: as remembered", {}, 640, 480, true},
      {"--window: a window of that size", {"--window", "800x600"}, 800, 600, false},
      {"--fullscreen", {"--fullscreen"}, 640, 480, true},
      {"both", {"--window=800x600", "--fullscreen"}, 800, 600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::WriteFile(
        dir.File(engine::WindowMemory::kFileName),
        nlohmann::json{{"width", 640}, {"height", 480}, {"x", 30}, {"y", 40}, {"fullscreen", true}}.dump());
    auto host = OpenRememberingWindow(dir.Path(), c.args);
    ASSERT_TRUE(host);
    const SeenWindow seen = LookAtWindow(*host);
    EXPECT_EQ(seen.fullscreen, c.fullscreen);
    EXPECT_EQ(seen.width, c.width);
    EXPECT_EQ(seen.height, c.height);
    if (!c.fullscreen) {
      EXPECT_EQ(seen.x, 30) << "the place is still the remembered one";
      EXPECT_EQ(seen.y, 40);
    }
  }
}

// The offscreen picture of --headless-gl is no window of the player's: nothing read, nothing kept.
TEST(WindowMemoryTest, HeadlessGlNeitherReadsNorWritesIt) {
  testsupport::TempDir dir;
  std::string error;
  {
    // Opened through the offscreen helper, since OpenRememberingWindow makes a real window. The
    // block closes the host before the check, because a remembering window writes its file at
    // exit.
    auto host = offscreen::OpenHost("WindowMemoryScene", dir.Path(), 160, 120, error);
    ASSERT_TRUE(host) << error;
    host->Frame(1.0f / 60);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File(engine::WindowMemory::kFileName)));
}

}  // namespace
