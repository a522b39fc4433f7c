#pragma once
// The input snapshot: touches with phases, the pointer (mouse), keys, gamepad axes, the
// accelerometer, typed text and the input method's composition (the text an IME is still putting
// together, shown in the field being edited until it is committed as typed text).
//
// The host (or the automation driver) feeds events with the Queue* calls whenever they arrive.
// Nothing changes until the start of the next frame: Input::OnInput, the first system of the frame,
// applies the queue, and the snapshot then stays the same for the whole frame, so every component
// sees the same presses in Update, LateUpdate and routines.
//
// Each key, each finger and the pointer show at most one edge (press or release) per frame. When
// several are queued for the same one in one frame, the first edge is applied and the rest of that
// key's (finger's, pointer's) events wait, in order, for the following frames. So a tap queued as
// down and up together is seen as GetKeyDown (and GetKey) in the next frame and GetKeyUp in the
// frame after; a press is never lost and never merged away. Moves without an edge in between merge:
// the last position wins and the deltas add up.
//
// Touches: a touch not updated in a frame becomes STATIONARY; an ENDED or CANCELED touch is gone
// the frame after. With mouseAsTouch (the default, for desktops) the left mouse button is also
// touch 0: down -> BEGAN, moving while down -> MOVED, still -> STATIONARY, up -> ENDED.
//
// Escape is the back key. The host maps the Android back key to Escape; BackPressed() is true for
// Escape and GamepadBack.
//
// The last device used is the keyboard or the gamepad, whichever last pressed a key or moved the
// stick out of the middle; the on-screen hints name that device's buttons. The gamepad's buttons are
// keys too, and its D-pad sends the arrow keys, so the host says which device a key came from.
// Touches and the mouse leave it as it was: a phone's hints are its own.
//
// A warm frame allocates nothing: the queues and text buffers keep their capacity.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/input/input_listener.h"

namespace engine {

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::BEGAN;
};

enum class PointerAction { DOWN, UP, MOVE };

enum class InputDevice : uint8_t { KEYBOARD, GAMEPAD };

// Names (KeyName) in the order of the enumerators: "A".."Z", "0".."9", "Space", "Enter", "Escape",
// "Backspace", "Tab", "Left", "Right", "Up", "Down", "LeftShift", "F1".."F12", "GamepadA",
// "GamepadB", "GamepadX", "GamepadY", "GamepadStart", "GamepadBack".
enum class Key : uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  DIGIT_0,
  DIGIT_1,
  DIGIT_2,
  DIGIT_3,
  DIGIT_4,
  DIGIT_5,
  DIGIT_6,
  DIGIT_7,
  DIGIT_8,
  DIGIT_9,
  SPACE,
  ENTER,
  ESCAPE,
  BACKSPACE,
  TAB,
  LEFT,
  RIGHT,
  UP,
  DOWN,
  LEFT_SHIFT,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  GAMEPAD_A,
  GAMEPAD_B,
  GAMEPAD_X,
  GAMEPAD_Y,
  GAMEPAD_START,
  GAMEPAD_BACK,
  COUNT
};

// Case-insensitive: "space", "Space" and "SPACE" all name Key::SPACE. False for an unknown name.
bool KeyFromName(std::string_view name, Key& out);
// The canonical name; "" for Key::COUNT or a value out of range.
const char* KeyName(Key key);
// Touch phases by their script names: "began", "moved", "stationary", "ended", "canceled".
bool TouchPhaseFromName(std::string_view name, TouchPhase& out);
const char* TouchPhaseName(TouchPhase phase);

class Input : public System {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kPointerButtons = 3;  // left, right, middle

  Input();

  // On a desktop the left mouse button doubles as touch 0.
  bool mouseAsTouch = true;

  // ---- queries, stable for the whole frame ----
  int TouchCount() const { return held_ ? 0 : touchCount_; }
  // Touches in the order they began; a default Touch for an index out of range.
  Touch GetTouch(int index) const;
  // The touch with this finger id, if there is one this frame.
  const Touch* FindTouch(int fingerId) const;

  bool GetKey(Key key) const { return !held_ && Index(key) >= 0 && keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const { return !held_ && Index(key) >= 0 && keys_[Index(key)].down; }
  bool GetKeyUp(Key key) const { return !held_ && Index(key) >= 0 && keys_[Index(key)].up; }
  // Any key, pointer button or touch pressed this frame.
  bool AnyKeyDown() const;
  bool BackPressed() const { return GetKeyDown(Key::ESCAPE) || GetKeyDown(Key::GAMEPAD_BACK); }

  Vec2 PointerPosition() const { return pointerPosition_; }
  bool GetPointer(int button) const { return !held_ && ValidButton(button) && buttons_[button].held; }
  bool GetPointerDown(int button) const { return !held_ && ValidButton(button) && buttons_[button].down; }
  bool GetPointerUp(int button) const { return !held_ && ValidButton(button) && buttons_[button].up; }

  Vec3 Acceleration() const { return held_ ? Vec3{0, 0, -1} : acceleration_; }
  // UTF-8 text typed since the previous frame.
  const std::string& TypedText() const { return held_ ? noText_ : typedText_; }
  // The input method's text being composed, as it stood at the start of this frame; empty when
  // nothing is being composed. Committed text arrives through TypedText instead.
  const std::string& CompositionText() const { return held_ ? noText_ : composition_; }
  // "Horizontal" or "Vertical", -1..1; 0 for any other name.
  float GetAxis(std::string_view name) const;
  // The keyboard until a gamepad is used; held input does not change it.
  InputDevice LastDevice() const { return lastDevice_; }

  // ---- feeding, applied at the start of the next frame ----
  // The gamepad's own keys (GamepadA...) always come from the gamepad, whatever `from` says.
  void QueueKey(Key key, bool down, InputDevice from = InputDevice::KEYBOARD);
  void QueueTouch(int fingerId, Vec2 position, TouchPhase phase);
  void QueuePointer(Vec2 position, PointerAction action, int button = 0);
  void QueueAcceleration(Vec3 acceleration);
  void QueueText(std::string_view utf8);
  // The whole composition so far (each update replaces the last); "" when it ends or is committed.
  void QueueComposition(std::string_view utf8);
  // The gamepad was unplugged, none other taking over: from the next frame the last device used is
  // the keyboard again if it was the pad, so what names the pad's buttons gives way.
  void QueueGamepadGone();
  // "Horizontal" or "Vertical"; the value is clamped to -1..1. Other names are logged and ignored.
  void SetAxis(std::string_view name, float value);
  // For the rest of this frame the game's queries see nothing pressed, touched, tilted or typed, as
  // under a screen of the outside services (an advertisement) that covers the game. Systems that
  // ran before the call in this frame (the UI's pointer events) saw the real input; the next frame
  // starts unheld, so whoever holds the input calls this in every frame it wants held.
  void HoldForThisFrame() { held_ = true; }
  bool Held() const { return held_; }

  // Hears every event as it is queued (a recording); null for none. Not owned.
  void SetListener(InputListener* listener) { listener_ = listener; }

  // Events still waiting (queued, or held back because an edge already happened this frame).
  size_t PendingEvents() const { return pending_.size(); }

  void OnInput(World& world) override;

 private:
  enum class EventKind : uint8_t { KEY, TOUCH, POINTER };
  struct QueuedEvent {
    EventKind kind;
    uint8_t code;   // key, touch phase or pointer action
    int8_t button;  // a pointer's button; a key's InputDevice
    bool down;
    int fingerId;
    Vec2 position;
  };
  struct KeyState {
    bool held = false, down = false, up = false, edge = false;
  };
  struct TouchSlot {
    Touch touch;
    bool edge = false;  // began or ended this frame: later events for the finger wait
  };

  static int Index(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(Key::COUNT) ? i : -1;
  }
  static bool ValidButton(int button) { return button >= 0 && button < kPointerButtons; }

  void BeginFrame();
  // Each returns false when the event has to wait for a later frame.
  bool ApplyKey(const QueuedEvent& e);
  bool ApplyTouch(int fingerId, Vec2 position, TouchPhase phase);
  bool ApplyPointer(const QueuedEvent& e);
  TouchSlot* FindSlot(int fingerId);

  std::array<KeyState, static_cast<size_t>(Key::COUNT)> keys_{};
  std::array<KeyState, kPointerButtons> buttons_{};
  bool pointerEdge_ = false;
  Vec2 pointerPosition_{0, 0};

  std::array<TouchSlot, kMaxTouches> touches_{};
  int touchCount_ = 0;

  Vec3 acceleration_{0, 0, -1};
  Vec3 pendingAcceleration_{0, 0, -1};
  bool accelerationQueued_ = false;
  bool gamepadGone_ = false;  // QueueGamepadGone, for the next frame

  std::array<float, 2> axes_{};
  std::array<float, 2> pendingAxes_{};
  InputDevice lastDevice_ = InputDevice::KEYBOARD;

  std::string typedText_;
  std::string pendingText_;
  std::string composition_;
  std::string pendingComposition_;
  bool compositionQueued_ = false;

  std::vector<QueuedEvent> pending_;
  std::vector<QueuedEvent> processing_;
  bool held_ = false;
  InputListener* listener_ = nullptr;
  std::string noText_;  // what held queries of text answer; never written
};

}  // namespace engine
