#pragma once
// A camera looks along its node's +z with y up and x to the right (the world is left-handed). Its
// matrices map to GL clip space: view space keeps +z forward, and the projection maps near..far to
// -1..1. Screen points are pixels with the origin at the bottom left.
//
// Enabled cameras on active nodes each draw the scene, in order of `depth` (lowest first); the
// first draws the sky behind everything and the later ones draw over it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Camera final : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;  // draw order: lower first
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, in world units

  // hooks
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera on an active node tagged "MainCamera", else the first enabled camera
  // on an active node, else null. "First" is the one created earliest.
  static Camera* Main(const World& world);

  // matrices
  Mat4 ViewMatrix() const;
  // A farLimit past the near clip brings the far plane in to it (the fog's draw distance).
  Mat4 ProjectionMatrix(float aspect, float farLimit = 0) const;
  Mat4 ViewProjectionMatrix(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

  // screen
  // The ray from the near plane through a pixel; false for an empty screen size.
  bool ScreenPointToRay(Vec2 screen, Vec2 screenSize, Vec3& origin, Vec3& direction) const;
  // x, y in pixels; z the distance in front of the camera along its forward, negative behind.
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
  // The inverse: a pixel (x, y) at distance z in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize) const;

 private:
  // A clip range the matrices can use (near above 0, far past near); logs bad values once.
  void SafeClip(float& nearOut, float& farOut) const;
  mutable bool warned_ = false;
};

}  // namespace engine
