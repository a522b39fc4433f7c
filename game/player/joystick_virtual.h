#pragma once
// The on-screen stick of the default control scheme. Hidden until a finger comes down on the left
// half of the screen; then the base jumps there and the knob follows the nearest finger within
// `raio`. The knob's offset over `raio` is published class-wide, computed late in the frame, so the
// player controller always steers with the previous frame's value.
//
// The stick's layer is drawn in screen pixels: whatever canvas scale it lives under, the base's
// node scale undoes it, its centre is put on the touch's screen pixel, and the knob's
// anchoredPosition is its offset from the base in pixels (raio too), so a 40 pixel drag is half the
// default radius on any window.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/common/eixos_joystick.h"

namespace game {

class JoystickVirtual final : public engine::Component {
  ENGINE_COMPONENT(JoystickVirtual)
 public:
  // fields
  engine::Ref<engine::RectTransform> joystick;  // the knob, a child of the base
  bool travarEixo = false;
  EixosJoystick eixoTravado = EixosJoystick::HORIZONTAL;
  float raio = 80;
  engine::Ref<engine::CanvasGroup> cg;
  bool moverJostick = false;
  int indiceTouch = -1;
  static inline float inputY = 0;
  static inline float inputX = 0;
  static inline JoystickVirtual* instance = nullptr;

  // hooks
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // operations
  // Opens the stick with its base on this screen position (pixels, origin bottom left).
  void MoverJoystick(engine::Vec2 posicao);
  // Closes the stick: hidden, knob centred, outputs 0 from this frame's late step on.
  void SoltarJoystick();

  // queries
  static JoystickVirtual* GetInstance() { return instance; }
  static float GetInputX() { return inputX; }
  static float GetInputY() { return inputY; }
};

}  // namespace game
