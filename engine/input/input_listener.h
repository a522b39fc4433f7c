#pragma once
// Hears every event fed to Input, as it is queued, before the frame that applies it: how a run is
// recorded (RunRecorder). The calls carry the event as accepted (an axis already clamped); an event
// Input refuses (an unknown key) is not heard.

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class Key : uint8_t;
enum class InputDevice : uint8_t;
enum class TouchPhase;
enum class PointerAction;

class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void OnQueuedKey(Key key, bool down, InputDevice from) = 0;
  virtual void OnQueuedTouch(int fingerId, Vec2 position, TouchPhase phase) = 0;
  virtual void OnQueuedPointer(Vec2 position, PointerAction action, int button) = 0;
  virtual void OnQueuedAcceleration(Vec3 acceleration) = 0;
  virtual void OnQueuedText(std::string_view utf8) = 0;
  virtual void OnQueuedComposition(std::string_view utf8) = 0;
  virtual void OnQueuedGamepadGone() = 0;
  // "Horizontal" or "Vertical".
  virtual void OnAxisSet(std::string_view name, float value) = 0;
};

}  // namespace engine
