// SDL events the windowed host turns into engine::Input: the accelerometer (the device's, or a
// game controller's) in g, and the input method's composition. Fed to the real host on an
// offscreen context through HandleEvent, as SDL would deliver them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "support/test_support.h"
#include "tests/engine/host_sdl/offscreen_host.h"

namespace {

void BuildEmptyScene(engine::World& world) { offscreen::AddCamera(world); }
[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("SdlEventsScene", BuildEmptyScene), true);

bool Near(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-4f; }

TEST(SdlAccelerationTest, SensorReadingsBecomeGsTheWayInputWantsThem) {
  struct Case {
    const char* name;
    float data[3];  // m/s^2 as SDL reports them: the push against gravity, +z out of the screen
    engine::Vec3 want;
  };
  const float g = SDL_STANDARD_GRAVITY;
  const Case cases[] = {
      {"lying face up", {0, 0, g}, {0, 0, -1}},
      {"held upright", {0, g, 0}, {0, -1, 0}},
      {"tipped onto its right edge", {-g, 0, 0}, {1, 0, 0}},
      {"shaken at twice gravity", {0, 0, 2 * g}, {0, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(engine::SdlHost::AccelerationFromSensor(c.data), c.want));
  }
}

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    host_ = offscreen::OpenHost("SdlEventsScene", dir_.Path(), 160, 120, error);
    ASSERT_TRUE(host_) << error;
    input_ = host_->GetWorld().GetSystem<engine::Input>();
    ASSERT_NE(input_, nullptr);
  }
  // The event, then a frame so Input applies it.
  void Send(const SDL_Event& e) {
    EXPECT_TRUE(host_->HandleEvent(e));
    host_->Frame(1.0f / 60);
  }

  testsupport::TempDir dir_;
  std::unique_ptr<engine::SdlHost> host_;
  engine::Input* input_ = nullptr;
};

TEST_F(SdlEventsTest, AccelerometerFeedsInputsAcceleration) {
  host_->Frame(1.0f / 60);
  EXPECT_TRUE(Near(input_->Acceleration(), {0, 0, -1})) << "still, face up, until a sensor says otherwise";
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.data[1] = SDL_STANDARD_GRAVITY;
  Send(e);
  EXPECT_TRUE(Near(input_->Acceleration(), {0, -1, 0}));

  // A controller's accelerometer stands in only where the device has none of its own.
  bool deviceHasOne = false;
  for (int i = 0; i < SDL_NumSensors(); ++i) deviceHasOne |= SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL;
  SDL_Event c{};
  c.type = SDL_CONTROLLERSENSORUPDATE;
  c.csensor.sensor = SDL_SENSOR_ACCEL;
  c.csensor.data[0] = -SDL_STANDARD_GRAVITY;
  Send(c);
  EXPECT_TRUE(Near(input_->Acceleration(), deviceHasOne ? engine::Vec3{0, -1, 0} : engine::Vec3{1, 0, 0}));
  c.csensor.sensor = SDL_SENSOR_GYRO;  // turning speeds are no tilt
  c.csensor.data[0] = 5;
  Send(c);
  EXPECT_TRUE(Near(input_->Acceleration(), deviceHasOne ? engine::Vec3{0, -1, 0} : engine::Vec3{1, 0, 0}));
}

TEST_F(SdlEventsTest, TextEditingIsTheCompositionAndTextInputCommitsIt) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::strcpy(edit.edit.text, "bei");
  edit.edit.start = 3;
  Send(edit);
  EXPECT_EQ(input_->CompositionText(), "bei");
  EXPECT_EQ(input_->TypedText(), "");

  SDL_Event commit{};
  commit.type = SDL_TEXTINPUT;
  std::strcpy(commit.text.text, "北");
  std::memset(edit.edit.text, 0, sizeof edit.edit.text);
  EXPECT_TRUE(host_->HandleEvent(commit));
  Send(edit);  // the composition ends in the same frame
  EXPECT_EQ(input_->TypedText(), "北");
  EXPECT_EQ(input_->CompositionText(), "");
}

}  // namespace

// What the game hears of the window: focus, and the system putting the app in the background and
// back (a minimised window on a desktop, the app's background events on a phone).
TEST_F(SdlEventsTest, WindowAndAppEventsReachThePlatformsFocusAndPauseEvents) {
  struct Ouvinte : engine::Object {
    std::vector<std::string> ouvido;
    void Foco(bool f) { ouvido.push_back(f ? "focus" : "blur"); }
    void Pausa(bool p) { ouvido.push_back(p ? "pause" : "resume"); }
  } ouvinte;
  auto* platform = host_->GetWorld().GetSystem<engine::Platform>();
  ASSERT_NE(platform, nullptr);
  platform->onApplicationFocus.Add<&Ouvinte::Foco>(&ouvinte);
  platform->onApplicationPause.Add<&Ouvinte::Pausa>(&ouvinte);
  auto janela = [](Uint8 evento) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = evento;
    return e;
  };
  auto app = [](Uint32 tipo) {
    SDL_Event e{};
    e.type = tipo;
    return e;
  };
  const struct {
    SDL_Event evento;
    const char* ouvido;
  } casos[] = {
      {janela(SDL_WINDOWEVENT_FOCUS_LOST), "blur"}, {janela(SDL_WINDOWEVENT_MINIMIZED), "pause"},
      {janela(SDL_WINDOWEVENT_RESTORED), "resume"}, {janela(SDL_WINDOWEVENT_FOCUS_GAINED), "focus"},
      {app(SDL_APP_WILLENTERBACKGROUND), "pause"},  {app(SDL_APP_DIDENTERFOREGROUND), "resume"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ouvido);
    ouvinte.ouvido.clear();
    EXPECT_TRUE(host_->HandleEvent(c.evento));
    ASSERT_EQ(ouvinte.ouvido.size(), 1u);
    EXPECT_EQ(ouvinte.ouvido[0], c.ouvido);
  }
}

// A minimised window shows nothing, whatever size it reports: the screen says it has no area until
// the window is back (restored, or maximised straight from the taskbar).
TEST_F(SdlEventsTest, AMinimisedWindowLeavesTheScreenWithNoArea) {
  auto* screen = host_->GetWorld().GetSystem<engine::Screen>();
  ASSERT_NE(screen, nullptr);
  auto janela = [](Uint8 evento) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = evento;
    return e;
  };
  host_->Frame(1.0f / 60);
  EXPECT_TRUE(screen->HasArea());
  const struct {
    Uint8 evento;
    bool area;
  } casos[] = {
      {SDL_WINDOWEVENT_MINIMIZED, false},
      {SDL_WINDOWEVENT_RESTORED, true},
      {SDL_WINDOWEVENT_MINIMIZED, false},
      {SDL_WINDOWEVENT_MAXIMIZED, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.evento));
    Send(janela(c.evento));
    EXPECT_EQ(screen->HasArea(), c.area);
    host_->Frame(1.0f / 60);
    EXPECT_EQ(screen->HasArea(), c.area) << "and the next frame keeps it";
  }
}

namespace {

SDL_Event WindowEventOf(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

SDL_Event AppEventOf(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Through SDL's own queue, as the desktop delivers them: the host polls them at its next frame.
void PushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Minimised, the game is silent; back, its sound goes on where it was. The player's volume (the
// sound option) is never what silences it.
TEST_F(SdlEventsTest, AMinimisedWindowIsSilentUntilItIsBack) {
  auto* audio = host_->GetWorld().GetSystem<engine::AudioSystem>();
  ASSERT_NE(audio, nullptr);
  audio->SetGlobalVolume(0.5f);
  const struct {
    SDL_Event event;
    bool held;
  } cases[] = {
      {WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST), false}, {WindowEventOf(SDL_WINDOWEVENT_MINIMIZED), true},
      {WindowEventOf(SDL_WINDOWEVENT_RESTORED), false},   {WindowEventOf(SDL_WINDOWEVENT_MINIMIZED), true},
      {WindowEventOf(SDL_WINDOWEVENT_MAXIMIZED), false},  {AppEventOf(SDL_APP_WILLENTERBACKGROUND), true},
      {AppEventOf(SDL_APP_DIDENTERFOREGROUND), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event.type == SDL_WINDOWEVENT ? static_cast<int>(c.event.window.event)
                                                 : static_cast<int>(c.event.type));
    PushEvent(c.event);
    host_->Frame(1.0f / 60);
    EXPECT_EQ(audio->Paused(), c.held);
    EXPECT_EQ(host_->InBackground(), c.held);
    EXPECT_FLOAT_EQ(audio->GlobalVolume(), 0.5f);
  }
}

// However long the absence, the frame after a return is one ordinary frame to the game; the one
// after that is measured again.
TEST_F(SdlEventsTest, TheFirstFrameAfterAReturnIsAnOrdinaryOne) {
  const struct {
    const char* name;
    SDL_Event away, back;
  } cases[] = {
      {"focus", WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST), WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"minimised", WindowEventOf(SDL_WINDOWEVENT_MINIMIZED), WindowEventOf(SDL_WINDOWEVENT_RESTORED)},
      {"background", AppEventOf(SDL_APP_WILLENTERBACKGROUND), AppEventOf(SDL_APP_DIDENTERFOREGROUND)},
  };
  engine::World& world = host_->GetWorld();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PushEvent(c.away);
    host_->Frame(0.25f);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 0.25f) << "leaving is measured as it is";
    PushEvent(c.back);
    host_->Frame(0.25f);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), engine::SdlHost::kReturnFrameTime);
    host_->Frame(0.25f);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 0.25f);
  }
}

}  // namespace
// ---- game controllers plugged in and out while the game runs --------------------------------------

namespace sdl_events_pads {

// A virtual pad SDL treats as a game controller, as a real one plugged in would be.
int PlugPad() {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  return index;
}

SDL_Event Device(Uint32 type, Sint32 which) {
  SDL_Event e{};
  e.type = type;
  e.cdevice.which = which;
  return e;
}

SDL_Event Button(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

SDL_Event Stick(Sint16 x) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = x;
  return e;
}

}  // namespace sdl_events_pads

// Unplugging lets go of what the pad held and hands over to another pad still plugged in; plugging
// one in again steers as before. Each row unplugs the pad that was open.
TEST_F(SdlEventsTest, APadUnpluggedAndPluggedAgainKeepsSteering) {
  using namespace sdl_events_pads;
  engine::Log::ClearMemory();
  const int first = PlugPad();
  ASSERT_GE(first, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(first));
  const SDL_JoystickID firstId = SDL_JoystickGetDeviceInstanceID(first);
  Send(Device(SDL_CONTROLLERDEVICEADDED, first));
  EXPECT_TRUE(engine::Log::Contains("window: game controller")) << "the pad plugged in is opened";

  // Held at the moment it is pulled out: the D-pad's left arrow and the stick.
  Send(Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  Send(Stick(-30000));
  ASSERT_TRUE(input_->GetKey(engine::Key::LEFT));
  ASSERT_LT(input_->GetAxis("Horizontal"), -0.5f);

  const int second = PlugPad();  // a second pad, plugged in while the first is in use
  ASSERT_GE(second, 0) << SDL_GetError();
  ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0) << SDL_GetError();
  engine::Log::ClearMemory();
  Send(Device(SDL_CONTROLLERDEVICEREMOVED, firstId));
  host_->Frame(1.0f / 60);
  EXPECT_FALSE(input_->GetKey(engine::Key::LEFT)) << "an unplugged pad's arrow steers no more";
  EXPECT_EQ(input_->GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(engine::Log::Contains("window: game controller removed"));
  EXPECT_EQ(engine::Log::Lines().size(), 2u) << "the other pad takes over at once";
  EXPECT_EQ(input_->LastDevice(), engine::InputDevice::GAMEPAD) << "a pad is still the one in use";

  // The second pad steers; then it is unplugged too and the first comes back.
  Send(Stick(30000));
  EXPECT_GT(input_->GetAxis("Horizontal"), 0.5f);
  const int secondIndex = SDL_NumJoysticks() - 1;
  const SDL_JoystickID secondId = SDL_JoystickGetDeviceInstanceID(secondIndex);
  ASSERT_EQ(SDL_JoystickDetachVirtual(secondIndex), 0) << SDL_GetError();
  Send(Device(SDL_CONTROLLERDEVICEREMOVED, secondId));
  EXPECT_EQ(input_->GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input_->LastDevice(), engine::InputDevice::KEYBOARD) << "no pad left: the hints name the keys";
  const int again = PlugPad();
  ASSERT_GE(again, 0) << SDL_GetError();
  engine::Log::ClearMemory();
  Send(Device(SDL_CONTROLLERDEVICEADDED, again));
  EXPECT_TRUE(engine::Log::Contains("window: game controller")) << "plugged in again, it is opened again";
  Send(Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
  Send(Stick(32767));
  EXPECT_TRUE(input_->GetKey(engine::Key::RIGHT));
  EXPECT_GT(input_->GetAxis("Horizontal"), 0.9f);
  SDL_JoystickDetachVirtual(again);
}
