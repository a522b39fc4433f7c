/*
 * Turns device events, queued whenever they arrive, into state that is stepped once per frame. The
 * Queue methods and SetAxis only store values and tell the listener at once; OnInput clears the
 * last frame's edges through BeginFrame, then replays the queue through the Apply methods. Those
 * return false for an event that would hide an edge already made this frame, and OnInput queues it
 * again. A press and release that arrive together are thus seen as down in one frame and up in the
 * next.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// Indexed by the numeric value of Key, so the order must match the enum. The assertion below
// catches a wrong count but not two names swapped.
constexpr const char* kKeyNames[] = {
    "A",           "B",     "C",        "D",         "E",         "F",        "G",
    "H",           "I",     "J",        "K",         "L",         "M",        "N",
    "O",           "P",     "Q",        "R",         "S",         "T",        "U",
    "V",           "W",     "X",        "Y",         "Z",         "0",        "1",
    "2",           "3",     "4",        "5",         "6",         "7",        "8",
    "9",           "Space", "Enter",    "Escape",    "Backspace", "Tab",      "Left",
    "Right",       "Up",    "Down",     "LeftShift", "F1",        "F2",       "F3",
    "F4",          "F5",    "F6",       "F7",        "F8",        "F9",       "F10",
    "F11",         "F12",   "GamepadA", "GamepadB",  "GamepadX",  "GamepadY", "GamepadStart",
    "GamepadBack",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::COUNT),
              "every key has a name");

constexpr const char* kAxisNames[] = {"Horizontal", "Vertical"};
// A stick pushed this far out of the middle counts as the gamepad being used; a stick resting a
// little off centre does not take the hints away from the keyboard.
constexpr float kStickInUse = 0.5f;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Axis names are matched exactly, unlike key names: "horizontal" gives -1.
int AxisIndex(std::string_view name) {
  for (int i = 0; i < 2; ++i)
    if (name == kAxisNames[i]) return i;
  return -1;
}

}  // namespace

// Ignores ASCII case, so "leftshift" finds LeftShift. `out` is left alone when no name matches.
bool KeyFromName(std::string_view name, Key& out) {
  for (size_t i = 0; i < static_cast<size_t>(Key::COUNT); ++i)
    if (SameIgnoringCase(name, kKeyNames[i])) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

// The cast to size_t makes a negative value huge, so one comparison covers both ends; out of range
// gives an empty string, not null.
const char* KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(Key::COUNT) ? kKeyNames[i] : "";
}

namespace {
constexpr std::pair<std::string_view, TouchPhase> kTouchPhases[] = {{"began", TouchPhase::BEGAN},
                                                                    {"moved", TouchPhase::MOVED},
                                                                    {"stationary", TouchPhase::STATIONARY},
                                                                    {"ended", TouchPhase::ENDED},
                                                                    {"canceled", TouchPhase::CANCELED}};
}  // namespace

bool TouchPhaseFromName(std::string_view name, TouchPhase& out) {
  for (const auto& [entry, phase] : kTouchPhases)
    if (name == entry) {
      out = phase;
      return true;
    }
  return false;
}

const char* TouchPhaseName(TouchPhase phase) {
  // data() can serve as a C string here only because each view in the table covers a whole literal
  // with its terminator.
  for (const auto& [name, p] : kTouchPhases)
    if (p == phase) return name.data();
  return "began";
}

Input::Input() {
  // Room for a burst of events, so a warm frame never grows these.
  pending_.reserve(128);
  // OnInput swaps this buffer with pending_, and typedText_ with pendingText_, so both of each
  // pair need the room.
  processing_.reserve(128);
  typedText_.reserve(128);
  pendingText_.reserve(128);
  composition_.reserve(64);
  pendingComposition_.reserve(64);
}

// ---- queries -----------------------------------------------------------------------------------

Touch Input::GetTouch(int index) const {
  if (held_ || index < 0 || index >= touchCount_) return Touch{};
  return touches_[static_cast<size_t>(index)].touch;
}

// The pointer leads into touches_, whose slots BeginFrame moves and reuses, so it must not be kept
// past the next OnInput. Null means no such finger, or that input is held.
const Touch* Input::FindTouch(int fingerId) const {
  if (held_) return nullptr;
  for (int i = 0; i < touchCount_; ++i) {
    const Touch& t = touches_[static_cast<size_t>(i)].touch;
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Input::AnyKeyDown() const {
  if (held_) return false;
  for (const KeyState& k : keys_)
    if (k.down) return true;
  for (const KeyState& b : buttons_)
    if (b.down) return true;
  // A touch counts only in the frame it begins, to match the down edges of keys and buttons.
  for (int i = 0; i < touchCount_; ++i)
    if (touches_[static_cast<size_t>(i)].touch.phase == TouchPhase::BEGAN) return true;
  return false;
}

// An unknown name reads as 0 without a log line, whereas SetAxis reports it.
float Input::GetAxis(std::string_view name) const {
  const int i = AxisIndex(name);
  return i < 0 || held_ ? 0.0f : axes_[static_cast<size_t>(i)];
}

// ---- feeding -----------------------------------------------------------------------------------

void Input::QueueKey(Key key, bool down, InputDevice from) {
  if (Index(key) < 0) return;
  // Gamepad keys come last in the enum, so this comparison covers them all and overrides whatever
  // device the caller gave.
  if (key >= Key::GAMEPAD_A) from = InputDevice::GAMEPAD;
  // For a key event the `button` field carries the device, which ApplyKey reads back to set
  // lastDevice_.
  pending_.push_back({EventKind::KEY, static_cast<uint8_t>(key), static_cast<int8_t>(from), down, 0, {0, 0}});
  if (listener_) listener_->OnQueuedKey(key, down, from);
}

void Input::QueueTouch(int fingerId, Vec2 position, TouchPhase phase) {
  pending_.push_back({EventKind::TOUCH, static_cast<uint8_t>(phase), 0, false, fingerId, position});
  if (listener_) listener_->OnQueuedTouch(fingerId, position, phase);
}

void Input::QueuePointer(Vec2 position, PointerAction action, int button) {
  // A move needs no button, so a bad one is stored as 0; a press or release with a bad button is
  // dropped, because ApplyPointer indexes buttons_ with it unchecked.
  if (action != PointerAction::MOVE && !ValidButton(button)) return;
  pending_.push_back({EventKind::POINTER, static_cast<uint8_t>(action),
                      static_cast<int8_t>(ValidButton(button) ? button : 0), false, 0, position});
  if (listener_) listener_->OnQueuedPointer(position, action, ValidButton(button) ? button : 0);
}

void Input::QueueAcceleration(Vec3 acceleration) {
  // Only the latest sample before a frame survives; without a new one, acceleration_ keeps its
  // value.
  pendingAcceleration_ = acceleration;
  accelerationQueued_ = true;
  if (listener_) listener_->OnQueuedAcceleration(acceleration);
}

void Input::QueueText(std::string_view utf8) {
  // Text adds up until the next frame, while a composition replaces the one before it.
  pendingText_.append(utf8);
  if (listener_ && !utf8.empty()) listener_->OnQueuedText(utf8);
}

void Input::QueueComposition(std::string_view utf8) {
  pendingComposition_.assign(utf8.data(), utf8.size());
  // The flag is needed because an empty composition is a real change: it clears the text being
  // composed, which an emptiness test would miss.
  compositionQueued_ = true;
  if (listener_) listener_->OnQueuedComposition(utf8);
}

void Input::QueueGamepadGone() {
  gamepadGone_ = true;
  if (listener_) listener_->OnQueuedGamepadGone();
}

void Input::SetAxis(std::string_view name, float value) {
  const int i = AxisIndex(name);
  if (i < 0) {
    Log::Line(Concat("input: unknown axis \"", name, "\" (Horizontal or Vertical)"));
    return;
  }
  // Stays in force until set again, since OnInput copies the pending axes without clearing them.
  // The listener gets the clamped value, so 1.7 is reported as 1.
  pendingAxes_[static_cast<size_t>(i)] = value < -1 ? -1.0f : (value > 1 ? 1.0f : value);
  if (listener_) listener_->OnAxisSet(kAxisNames[i], pendingAxes_[static_cast<size_t>(i)]);
}

// ---- the frame ---------------------------------------------------------------------------------

void Input::OnInput(World&) {
  held_ = false;
  BeginFrame();

  if (accelerationQueued_) {
    acceleration_ = pendingAcceleration_;
    accelerationQueued_ = false;
  }
  // Handled before the sticks and events, so that gamepad input queued for this same frame can
  // still make it the last device.
  if (gamepadGone_) {
    gamepadGone_ = false;
    lastDevice_ = InputDevice::KEYBOARD;
  }
  // Only crossing the threshold counts: going from 0.3 to 0.6 selects the gamepad, but a stick
  // already at 0.6 that moves to 0.9 does not take over again from a key pressed since. It has to
  // run before axes_ is overwritten.
  for (size_t i = 0; i < axes_.size(); ++i)
    if (pendingAxes_[i] != axes_[i] && std::abs(pendingAxes_[i]) >= kStickInUse &&
        std::abs(axes_[i]) < kStickInUse)
      lastDevice_ = InputDevice::GAMEPAD;
  axes_ = pendingAxes_;
  // Hands over this frame's text without copying; the clear then removes the previous frame's
  // text, which the swap left in pendingText_.
  typedText_.swap(pendingText_);
  pendingText_.clear();
  if (compositionQueued_) {
    composition_.assign(pendingComposition_);
    compositionQueued_ = false;
  }

  // Events that must wait go back to the (now empty) queue first, so they stay ahead of anything
  // queued later.
  processing_.swap(pending_);
  for (const QueuedEvent& e : processing_) {
    bool applied = true;
    switch (e.kind) {
      case EventKind::KEY: applied = ApplyKey(e); break;
      case EventKind::TOUCH:
        applied = ApplyTouch(e.fingerId, e.position, static_cast<TouchPhase>(e.code));
        break;
      case EventKind::POINTER: applied = ApplyPointer(e); break;
    }
    if (!applied) pending_.push_back(e);
  }
  processing_.clear();
}

// Only the edges are cleared; `held` carries over. A finger that ended stays visible for one full
// frame and is dropped here, with later slots moved down so that the first touchCount_ entries
// remain the live ones in order.
void Input::BeginFrame() {
  for (KeyState& k : keys_) k.down = k.up = k.edge = false;
  for (KeyState& b : buttons_) b.down = b.up = b.edge = false;
  pointerEdge_ = false;

  int kept = 0;
  for (int i = 0; i < touchCount_; ++i) {
    TouchSlot slot = touches_[static_cast<size_t>(i)];
    if (slot.touch.phase == TouchPhase::ENDED || slot.touch.phase == TouchPhase::CANCELED) continue;
    slot.touch.phase = TouchPhase::STATIONARY;
    slot.touch.deltaPosition = {0, 0};
    slot.edge = false;
    touches_[static_cast<size_t>(kept++)] = slot;
  }
  touchCount_ = kept;
}

bool Input::ApplyKey(const QueuedEvent& e) {
  KeyState& k = keys_[e.code];
  // One edge per key per frame. For press, release, press in one batch, the first applies and the
  // other two both wait, so their order holds and they play out over the next two frames.
  if (k.edge) return false;
  if (e.down == k.held) return true;  // auto-repeat or a lost release: no edge
  k.held = e.down;
  (e.down ? k.down : k.up) = true;
  k.edge = true;
  if (e.down) lastDevice_ = static_cast<InputDevice>(e.button);
  return true;
}

Input::TouchSlot* Input::FindSlot(int fingerId) {
  for (int i = 0; i < touchCount_; ++i)
    if (touches_[static_cast<size_t>(i)].touch.fingerId == fingerId) return &touches_[static_cast<size_t>(i)];
  return nullptr;
}

// Returns false only when the finger already began or ended this frame. A finger that ends and
// begins again at once therefore gets its new touch in the next frame, after BeginFrame has freed
// the old slot.
bool Input::ApplyTouch(int fingerId, Vec2 position, TouchPhase phase) {
  TouchSlot* slot = FindSlot(fingerId);
  if (slot && slot->edge) return false;

  if (!slot) {
    // A move of a finger we never saw begin still counts as a touch, so it is not lost.
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELED) return true;
    if (touchCount_ >= kMaxTouches) return true;  // an eleventh finger is ignored
    slot = &touches_[static_cast<size_t>(touchCount_++)];
    slot->touch = Touch{fingerId, position, {0, 0}, TouchPhase::BEGAN};
    slot->edge = true;
    return true;
  }

  const Vec2 delta = position - slot->touch.position;
  slot->touch.position = position;
  // Moves within a frame add up: from x 10 to 13 and then 18 the delta is 3 + 5 = 8, measured from
  // the last frame's position.
  slot->touch.deltaPosition += delta;
  switch (phase) {
    case TouchPhase::BEGAN:  // a repeated begin of a held finger is just where it is now
    case TouchPhase::MOVED:
    case TouchPhase::STATIONARY:
      // A repeat at the same place leaves the phase as it was, so an earlier move in this frame
      // still shows as MOVED.
      if (delta != Vec2(0, 0)) slot->touch.phase = TouchPhase::MOVED;
      break;
    case TouchPhase::ENDED:
    case TouchPhase::CANCELED:
      slot->touch.phase = phase;
      slot->edge = true;
      break;
  }
  return true;
}

bool Input::ApplyPointer(const QueuedEvent& e) {
  // One edge for the whole pointer, not one per button. Moves wait behind it as well, so a press
  // is seen at the position where it happened.
  if (pointerEdge_) return false;
  const auto action = static_cast<PointerAction>(e.code);
  KeyState& b = buttons_[static_cast<size_t>(e.button)];
  const bool touchZero = mouseAsTouch && (e.button == 0 || action == PointerAction::MOVE);
  if (touchZero) {
    const TouchSlot* zero = FindSlot(0);
    // Checked before anything changes, because the ApplyTouch results below are ignored: a refusal
    // there would lose the event, and a half-applied one could not be queued again.
    if (zero && zero->edge) return false;  // touch 0 already changed this frame
  }

  switch (action) {
    case PointerAction::MOVE:
      pointerPosition_ = e.position;
      if (touchZero && buttons_[0].held) ApplyTouch(0, e.position, TouchPhase::MOVED);
      return true;
    case PointerAction::DOWN:
    case PointerAction::UP: {
      const bool down = action == PointerAction::DOWN;
      // Brings touch 0 to the release point while it is still held. A second press of a held
      // button also gets this far, then leaves at the test below without a new edge.
      if (touchZero && buttons_[0].held) ApplyTouch(0, e.position, TouchPhase::MOVED);
      pointerPosition_ = e.position;
      if (down == b.held) return true;
      b.held = down;
      (down ? b.down : b.up) = true;
      b.edge = true;
      pointerEdge_ = true;
      // Follows the button's edge, so touch 0 begins and ends in the same frames as button 0. The
      // other buttons do not act as touches.
      if (touchZero) ApplyTouch(0, e.position, down ? TouchPhase::BEGAN : TouchPhase::ENDED);
      return true;
    }
  }
  return true;
}

}  // namespace engine
