// SdlHost: SDL events into engine::Input.

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

// Turns SDL events into what engine::Input understands, and keeps the host's own window, focus,
// finger and controller state in step with them. HandleEvent is the entry point: small pure
// mappings translate keys, buttons and stick values, WindowToScreen converts positions, and the
// result is queued on the world's Input. Without a world there is no Input, so that queueing is
// skipped while window state, touch slots and the open controller are still tracked. Fingers keep
// a slot from touch to lift, and keys held by the controller are kept as a bit mask so that
// unplugging it can release them.
constexpr float kStickDeadZone = 0.15f;
// HandleEvent shifts a 64-bit one by the key's value, and a shift of 64 or more would be
// undefined.
static_assert(static_cast<int>(Key::COUNT) <= 64, "the controller's held keys are one 64-bit mask");

// The three ranges are mapped by offset, so Key must keep its letters, digits and F1 to F12
// consecutive and in SDL's order: SDLK_c lands on Key::A + 2. On false `out` is left unset and
// must not be read.
bool KeyFromSdl(SDL_Keycode code, Key& out) {
  if (code >= SDLK_a && code <= SDLK_z) {
    out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    return true;
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    out = static_cast<Key>(static_cast<int>(Key::DIGIT_0) + (code - SDLK_0));
    return true;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    out = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    return true;
  }
  switch (code) {
    case SDLK_SPACE: out = Key::SPACE; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::ENTER; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = Key::ESCAPE; return true;  // the phone's back key is Escape
    case SDLK_BACKSPACE: out = Key::BACKSPACE; return true;
    case SDLK_TAB: out = Key::TAB; return true;
    case SDLK_LEFT: out = Key::LEFT; return true;
    case SDLK_RIGHT: out = Key::RIGHT; return true;
    case SDLK_UP: out = Key::UP; return true;
    case SDLK_DOWN: out = Key::DOWN; return true;
    case SDLK_LSHIFT: out = Key::LEFT_SHIFT; return true;
    default: return false;
  }
}

// The D-pad gives the same keys as the keyboard's arrows, so a game reading arrows needs nothing
// extra for a pad. As in KeyFromSdl, `out` is only set on true.
bool KeyFromButton(Uint8 button, Key& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = Key::GAMEPAD_A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = Key::GAMEPAD_B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = Key::GAMEPAD_X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = Key::GAMEPAD_Y; return true;
    case SDL_CONTROLLER_BUTTON_START: out = Key::GAMEPAD_START; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = Key::GAMEPAD_BACK; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::LEFT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::RIGHT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::UP; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::DOWN; return true;
    default: return false;
  }
}

// The raw range is lopsided (-32768 to 32767), so each side has its own divisor and both ends
// reach exactly 1 in size. The dead zone cuts without rescaling: 4915 gives 0, while 4916 gives
// just over 0.15.
float Stick(Sint16 raw) {
  const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
  return std::abs(v) < kStickDeadZone ? 0.0f : v;
}

// -1 marks a button with no number here, such as the side buttons; HandleEvent drops those.
int PointerButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// Scales points to drawable pixels and flips y. With an 800 x 600 window on a 1600 x 1200
// drawable, (100, 50) becomes (200, 1100). A window size of zero falls back to a scale of 1
// instead of dividing by it.
Vec2 SdlHost::WindowToScreen(float x, float y) const {
  int pointsW = window_.width, pointsH = window_.height;
  if (sdlWindow_) SDL_GetWindowSize(sdlWindow_, &pointsW, &pointsH);
  int pixelsW = 0, pixelsH = 0;
  DrawableSize(pixelsW, pixelsH);
  const float sx = pointsW > 0 ? static_cast<float>(pixelsW) / pointsW : 1;
  const float sy = pointsH > 0 ? static_cast<float>(pixelsH) / pointsH : 1;
  return {x * sx, (static_cast<float>(pointsH) - y) * sy};
}

// The inverse of WindowToScreen: in its example (200, 1100) comes back as (100, 50). The scales
// are divisors here, so a drawable of zero size must fall back to 1 as well.
Vec2 SdlHost::ScreenToWindow(Vec2 screen) const {
  int pointsW = window_.width, pointsH = window_.height;
  if (sdlWindow_) SDL_GetWindowSize(sdlWindow_, &pointsW, &pointsH);
  int pixelsW = 0, pixelsH = 0;
  DrawableSize(pixelsW, pixelsH);
  const float sx = pointsW > 0 && pixelsW > 0 ? static_cast<float>(pixelsW) / pointsW : 1;
  const float sy = pointsH > 0 && pixelsH > 0 ? static_cast<float>(pixelsH) / pointsH : 1;
  return {screen.x / sx, static_cast<float>(pointsH) - screen.y / sy};
}

// `index` is SDL's device index, not the instance id that a removal event carries. When the device
// is no game controller or fails to open, controller_ stays null, so a caller can simply try the
// next index.
void SdlHost::OpenController(int index) {
  if (!SDL_IsGameController(index)) return;
  controller_ = SDL_GameControllerOpen(index);
  if (!controller_) return;
  Log::Line(Concat("window: game controller \"", SDL_GameControllerName(controller_), "\""));
  // A controller's tilt stands in for the phone's on a machine that has none of its own.
  controllerAccelerometer_ = !accelerometer_ && SDL_GameControllerHasSensor(controller_, SDL_SENSOR_ACCEL) &&
                             SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
  if (controllerAccelerometer_) Log::Line("window: the game controller's accelerometer tilts the game");
}

void SdlHost::OpenAccelerometer() {
  // Most desktops have no sensors at all; a failure here only means no tilt.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  // Stops at the first accelerometer that opens; one that fails leaves the pointer null and the
  // search goes on.
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_)
      Log::Line(Concat("window: accelerometer \"", SDL_SensorGetName(accelerometer_), "\""));
  }
}

// Dividing by standard gravity turns m/s^2 into g, and the minus turns the sensor's upward reading
// at rest into the direction of gravity: (0, 9.80665, 0) gives (0, -1, 0).
Vec3 SdlHost::AccelerationFromSensor(const float data[3]) {
  return Vec3{data[0], data[1], data[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
}

// Touch slots 1..10 for SDL's 64-bit finger ids; 0 stays the mouse's (Input::mouseAsTouch).
int SdlHost::FingerSlot(int64_t fingerId, bool begin, bool end) {
  // A finger already known keeps its slot. fingerUsed_ decides whether a slot is taken, so an id
  // left over from a lifted finger never matches.
  for (int i = 0; i < 10; ++i)
    if (fingerUsed_[i] && fingers_[i] == fingerId) {
      // The slot is freed but still returned, so that the caller can queue the touch's end under
      // the same number.
      if (end) fingerUsed_[i] = false;
      return i + 1;
    }
  // A move or lift of a finger that never got a slot must not claim one now.
  if (!begin) return -1;
  // The lowest free slot is taken: with fingers in 1 and 2, lifting the first and touching again
  // gives 1, while the other finger stays 2.
  for (int i = 0; i < 10; ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = fingerId;
      return i + 1;
    }
  return -1;  // more fingers than slots: the extra ones are ignored
}

bool SdlHost::HandleEvent(const SDL_Event& e) {
  Input* input = world_ ? world_->GetSystem<Input>() : nullptr;
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScreen();
          NotePlacement();
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: NotePlacement(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (focused_) Log::Line("window: focus lost");
          focused_ = false;
          if (auto* platform = world_ ? world_->GetSystem<Platform>() : nullptr)
            platform->onApplicationFocus.Raise(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) Log::Line("window: focus back");
          // Must be tested before focused_ is set, since only a real return from lost focus marks
          // the next frame as following an absence.
          if (!focused_) returning_ = true;
          focused_ = true;
          if (auto* platform = world_ ? world_->GetSystem<Platform>() : nullptr)
            platform->onApplicationFocus.Raise(true);
          break;
        // A minimised window is the desktop's "in the background": the system has paused the app.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          // Set before the calls below, as NotePlacement must not record a minimised window.
          minimized_ = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
          SetBackground(minimized_);
          UpdateScreen();
          NotePlacement();
          if (auto* platform = world_ ? world_->GetSystem<Platform>() : nullptr)
            platform->onApplicationPause.Raise(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:  // also how some desktops bring a minimised window back
          minimized_ = false;
          SetBackground(false);
          UpdateScreen();
          NotePlacement();
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(e.type == SDL_APP_WILLENTERBACKGROUND);
      if (auto* platform = world_ ? world_->GetSystem<Platform>() : nullptr)
        platform->onApplicationPause.Raise(e.type == SDL_APP_WILLENTERBACKGROUND);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system's auto-repeat is dropped, so holding a key queues one press and one release.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      Key key;
      if (input && KeyFromSdl(e.key.keysym.sym, key)) input->QueueKey(key, down);
      break;
    }
    case SDL_TEXTINPUT:
      if (input) input->QueueText(e.text.text);
      break;
    case SDL_TEXTEDITING:
      if (input) input->QueueComposition(e.edit.text);
      break;
    case SDL_TEXTEDITING_EXT:  // a composition too long for SDL_TEXTEDITING's buffer
      if (input) input->QueueComposition(e.editExt.text ? e.editExt.text : "");
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry these
      const int button = PointerButton(e.button.button);
      if (input && button >= 0)
        input->QueuePointer(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                            e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::DOWN : PointerAction::UP, button);
      break;
    }
    case SDL_MOUSEMOTION:
      if (input && e.motion.which != SDL_TOUCH_MOUSEID)
        input->QueuePointer(WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                            PointerAction::MOVE);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool begin = e.type == SDL_FINGERDOWN, end = e.type == SDL_FINGERUP;
      // Asked before the check for Input, so that a finger lifted while there is no world still
      // frees its slot.
      const int slot = FingerSlot(e.tfinger.fingerId, begin, end);
      if (!input || slot < 0) break;
      int pointsW = window_.width, pointsH = window_.height;
      if (sdlWindow_) SDL_GetWindowSize(sdlWindow_, &pointsW, &pointsH);
      // SDL gives finger positions as fractions of the window, 0 to 1, while WindowToScreen wants
      // points: 0.5 across an 800 point window is 400.
      const Vec2 at = WindowToScreen(e.tfinger.x * pointsW, e.tfinger.y * pointsH);
      input->QueueTouch(slot, at, begin ? TouchPhase::BEGAN : end ? TouchPhase::ENDED : TouchPhase::MOVED);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // One controller is used at a time; another plugged in meanwhile is only looked at when this
      // one is removed.
      if (!controller_) OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A removal carries the instance id, so it is compared with the open pad's; another pad
      // going away changes nothing.
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        Log::Line("window: game controller removed");
        if (input) {
          // No more axis events will come from this pad, so a stick held over as it was unplugged
          // would otherwise keep its last value.
          input->SetAxis("Horizontal", 0);
          input->SetAxis("Vertical", 0);
          if (controllerAccelerometer_) input->QueueAcceleration({0, 0, -1});  // back to lying still, face up
        }
        // Cleared only after the test above has used it, and before OpenController may set it
        // again for the next pad.
        controllerAccelerometer_ = false;
        // An unplugged pad lifts what it held (a D-pad arrow would steer on for good), and any
        // other pad still plugged in takes over.
        for (int k = 0; k < static_cast<int>(Key::COUNT); ++k)
          if (input && (controllerKeys_ >> k & 1)) input->QueueKey(static_cast<Key>(k), false);
        // Emptied before another pad is opened, so that the new one does not inherit keys it never
        // pressed.
        controllerKeys_ = 0;
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OpenController(i);
        // Asked after the search, so that Input is not told the pad is gone when another has taken
        // over.
        if (!controller_ && input) input->QueueGamepadGone();  // the pad's hints give way
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (!input) break;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input->SetAxis("Horizontal", Stick(e.caxis.value));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        input->SetAxis("Vertical", -Stick(e.caxis.value));  // up is +
      break;
    case SDL_SENSORUPDATE:
      // Only the accelerometer is opened; SDL sends nothing for sensors nobody opened.
      if (input) input->QueueAcceleration(AccelerationFromSensor(e.sensor.data));
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      // The device's own accelerometer wins; two sources feeding one value would make it jump
      // between them.
      if (input && e.csensor.sensor == SDL_SENSOR_ACCEL && !accelerometer_)
        input->QueueAcceleration(AccelerationFromSensor(e.csensor.data));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key key;
      if (input && KeyFromButton(e.cbutton.button, key)) {
        const uint64_t bit = uint64_t{1} << static_cast<int>(key);
        // The mask changes only along with a queued key, so it holds just the presses that Input
        // has been told of and that a removal has to lift.
        controllerKeys_ = e.type == SDL_CONTROLLERBUTTONDOWN ? controllerKeys_ | bit : controllerKeys_ & ~bit;
        input->QueueKey(key, e.type == SDL_CONTROLLERBUTTONDOWN, InputDevice::GAMEPAD);
      }
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace engine
