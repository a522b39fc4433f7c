#pragma once
// Feeds the street's shader its two bending strengths every frame. Nothing changes them at run
// time; they come with the scene.

#include "engine/core/component.h"

namespace game {

class WorldCurver final : public engine::Component {
  ENGINE_COMPONENT(WorldCurver)
 public:
  static constexpr const char* kCurveStrength = "_CurveStrength";
  static constexpr const char* kCurveStrengthHorizontal = "_CurveStrengthHorizontal";

  // fields
  float curveStrength = 0.01f;
  float curveStrengthHorizontal = 0.01f;
  int m_CurveStrengthID = -1;  // slots in the render settings' global list, once active
  int m_CurveStrengthIDHorizontal = -1;

  // hooks
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
