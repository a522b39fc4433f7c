// --record in the windowed host: SDL events fed through the host's event handler, as SDL would
// deliver them, and frames of uneven real frame times come out as the replay script's lines (the
// events queued before each frame, `dt` when the frame time changes, idle frames run together), the
// file is flushed while the run goes on, and replayed headless it leaves the same input and clock.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/host/headless/headless_host.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "support/test_support.h"
#include "tests/engine/host_sdl/offscreen_host.h"

namespace {

void BuildRecordScene(engine::World& world) { offscreen::AddCamera(world); }
[[maybe_unused]] const bool registeredRecordScene =
    (engine::World::RegisterScene("SdlRecordScene", BuildRecordScene), true);

// What follows the header's comment lines.
std::string Body(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (line.rfind("# Paw Bolt", 0) != 0 && line.rfind("# replay:", 0) != 0 &&
        line.rfind("# args:", 0) != 0 && line.rfind("# data dir:", 0) != 0 &&
        line.rfind("# prefs at", 0) != 0 && line.rfind("# the window reads", 0) != 0)
      out += line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// What a frame's input and clock are once the run is over, to compare a replay with.
struct InputAtEnd {
  uint64_t frames = 0;
  double unscaledTime = 0;
  float horizontal = 0;
  bool space = false;
  bool pointer = false;
  engine::Vec2 at{0, 0};
  int touches = 0;
  engine::InputDevice device = engine::InputDevice::KEYBOARD;
  bool minimized = false;

  static InputAtEnd Of(engine::World& world) {
    InputAtEnd out;
    out.frames = world.Time().FrameCount();
    out.unscaledTime = world.Time().UnscaledTime();
    if (const auto* input = world.GetSystem<engine::Input>()) {
      out.horizontal = input->GetAxis("Horizontal");
      out.space = input->GetKey(engine::Key::SPACE);
      out.pointer = input->GetPointer(0);
      out.at = input->PointerPosition();
      out.touches = input->TouchCount();
      out.device = input->LastDevice();
    }
    if (const auto* screen = world.GetSystem<engine::Screen>()) out.minimized = screen->Minimized();
    return out;
  }
};

TEST(SdlRecordTest, TheWindowsEventsAndFrameTimesBecomeTheReplayScript) {
  testsupport::TempDir dir;
  const std::string file = dir.File("run.txt");
  InputAtEnd inWindow;
  {
    engine::HostOptions options;
    options.dataDir = dir.Path();
    options.assetsDir = dir.Path();
    options.scene = "SdlRecordScene";
    options.seed = 42;
    options.record = file;
    engine::WindowOptions window;
    window.width = 160;
    window.height = 120;
    window.headlessGl = true;
    engine::SdlHost host(options, window);
    std::string error;
    bool noDisplay = false;
    ASSERT_TRUE(host.Open(error, noDisplay) && host.Start(error)) << error;

    SDL_Event e{};
    host.Frame(1.0f / 60);
    host.Frame(1.0f / 60);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    EXPECT_TRUE(host.HandleEvent(e));
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 30;
    EXPECT_TRUE(host.HandleEvent(e));
    host.Frame(0.25f);  // a long frame
    e = SDL_Event{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32768;
    EXPECT_TRUE(host.HandleEvent(e));
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "ã b");
    EXPECT_TRUE(host.HandleEvent(e));
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(host.HandleEvent(e));
    host.Frame(0.02f);
    host.Frame(0.02f);
    host.Frame(0.02f);
    // The D-pad's arrow is the pad's, and a minimised window shows nothing: both replay as such.
    e = SDL_Event{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
    EXPECT_TRUE(host.HandleEvent(e));
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_TRUE(host.HandleEvent(e));
    host.Frame(0.02f);
    host.Frame(0.02f);

    // Flushed as it goes: what was played is on disk before the run ends.
    const std::string sofar = testsupport::ReadFile(file);
    EXPECT_NE(sofar.find("queue axis Horizontal -1\n"), std::string::npos) << sofar;
    inWindow = InputAtEnd::Of(host.GetWorld());
  }
  const std::string text = testsupport::ReadFile(file);
  EXPECT_NE(text.find("\n# args: --seed 42 --scene SdlRecordScene\n"), std::string::npos) << text;
  EXPECT_EQ(Body(text),
            "screen 160 120\n"
            "dt 0.0166666675\n"
            "frames 2\n"
            "dt 0.25\n"
            "queue key Space down\n"
            "queue pointer 40 90 down 0\n"
            "frames 1\n"
            "dt 0.0199999996\n"
            "queue axis Horizontal -1\n"
            "queue text \"ã b\"\n"
            "app focus false\n"
            "frames 3\n"
            "screen minimized true\n"
            "queue key Up down gamepad\n"
            "app pause true\n"
            "frames 2\n"
            "# end of the recording: 8 frames\n");

  // The file replayed headless leaves the game's input and clock where the window left them.
  engine::HostOptions options;
  options.dataDir = dir.File("replay");
  options.assetsDir = dir.Path();
  options.scene = "SdlRecordScene";
  options.script = file;
  engine::HeadlessHost replay(options);
  std::string error;
  ASSERT_TRUE(replay.Start(error)) << error;
  std::ifstream in(file);
  std::FILE* answers = std::tmpfile();
  ASSERT_NE(answers, nullptr);
  replay.RunScript(in, answers);
  std::fclose(answers);
  const InputAtEnd replayed = InputAtEnd::Of(replay.GetWorld());
  EXPECT_EQ(replayed.frames, inWindow.frames);
  EXPECT_EQ(replayed.unscaledTime, inWindow.unscaledTime);
  EXPECT_EQ(replayed.horizontal, inWindow.horizontal);
  EXPECT_EQ(replayed.space, inWindow.space);
  EXPECT_EQ(replayed.pointer, inWindow.pointer);
  EXPECT_EQ(replayed.at.x, inWindow.at.x);
  EXPECT_EQ(replayed.at.y, inWindow.at.y);
  EXPECT_EQ(replayed.touches, inWindow.touches);
  EXPECT_EQ(replayed.device, inWindow.device);
  EXPECT_EQ(replayed.minimized, inWindow.minimized);
  EXPECT_TRUE(inWindow.space && inWindow.pointer && inWindow.horizontal == -1 &&
              inWindow.device == engine::InputDevice::GAMEPAD && inWindow.minimized)
      << "nothing to compare";
}

}  // namespace
