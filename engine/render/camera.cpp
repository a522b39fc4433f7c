/*
 * Builds view and projection matrices from the node's pose and the camera's fields, and maps
 * points between world and screen with them. View space is left-handed, with +z ahead, and clip
 * depth runs from -1 to 1; the ray code relies on both. ProjectionMatrix takes its clip range from
 * SafeClip, so unusable settings still give a picture. ScreenToWorldPoint undoes
 * WorldToScreenPoint by way of ScreenPointToRay, with z as the distance along the camera's forward
 * in both.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, [](FieldTable<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Field("depth", &Camera::depth)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize);
})

void Camera::OnEnable() {
  // Without a RenderSystem the camera is simply not registered; its matrices and rays do not
  // depend on one.
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Add(*this);
}

void Camera::OnDisable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

// The first usable camera tagged MainCamera wins, even after untagged ones; otherwise the first
// usable camera in walk order is returned, or null if there is none. The depth field plays no
// part.
Camera* Camera::Main(const World& world) {
  // A walk over every component, but a cheap one: one virtual call and a compare each.
  Camera* first = nullptr;
  for (Component* comp : world.AllComponents()) {
    // The exact type is compared, which makes the static_cast below valid but passes over classes
    // derived from Camera.
    if (!comp || &comp->Type() != &StaticType()) continue;
    auto* c = static_cast<Camera*>(comp);
    if (!c->Enabled() || !c->GetNode().ActiveInHierarchy() || c->GetNode().IsDestroyPending()) continue;
    if (c->GetNode().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

// The conjugate equals the inverse only for a unit quaternion. The translation applies first: with
// an unrotated node at z = -10, the world origin lands at view z = 10.
Mat4 Camera::ViewMatrix() const {
  const Node& node = GetNode();
  // The inverse of the node's rotation and translation; scale does not change what a camera sees.
  return glm::mat4_cast(glm::conjugate(node.Rotation())) * glm::translate(Mat4(1), -node.Position());
}

// NaN fails the comparisons and so gets the fallback too. Near 5 with far 2 gives 5 and 1005; near
// 0 with far 100 gives 0.01 and 100.
void Camera::SafeClip(float& nearOut, float& farOut) const {
  nearOut = nearClip > 0 && std::isfinite(nearClip) ? nearClip : 0.01f;
  farOut = farClip > nearOut && std::isfinite(farClip) ? farClip : nearOut + 1000;
  // The view size is only judged here, for the warning; ProjectionMatrix puts in its own fallback.
  const bool bad = nearOut != nearClip || farOut != farClip ||
                   (!orthographic && !(fieldOfView > 0 && fieldOfView < 180)) ||
                   (orthographic && !(orthographicSize > 0));
  if (bad && !warned_) {
    warned_ = true;
    Log::Line(Concat("camera \"", GetNode().Path(), "\": unusable clip range or view size (near ", nearClip,
                     ", far ", farClip, ", fieldOfView ", fieldOfView, ", orthographicSize ",
                     orthographicSize, "); drawing with safe values"));
  }
}

Mat4 Camera::ProjectionMatrix(float aspect, float farLimit) const {
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
  float nearP, farP;
  SafeClip(nearP, farP);
  // The limit can only shorten the range: with near 0.1 and far 1000, 200 brings far to 200, while
  // 0 or 5000 changes nothing.
  if (farLimit > nearP && farLimit < farP) farP = farLimit;
  if (orthographic) {
    // This is half the height: size 5 shows 10 units from bottom to top, and aspect 2 makes that
    // 20 across.
    const float h = orthographicSize > 0 ? orthographicSize : 5;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearP, farP);
  }
  const float fov = fieldOfView > 0 && fieldOfView < 180 ? fieldOfView : 60;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearP, farP);
}

// The origin lies on the near plane, not at the camera, and direction has length 1. Both outputs
// are left untouched when the result is false.
bool Camera::ScreenPointToRay(Vec2 screen, Vec2 screenSize, Vec3& origin, Vec3& direction) const {
  if (!(screenSize.x > 0 && screenSize.y > 0)) return false;
  const Mat4 inverse = glm::inverse(ViewProjectionMatrix(screenSize.x / screenSize.y));
  // On a 1280x720 screen, pixel (640, 360) becomes (0, 0) and (1280, 0) becomes (1, -1).
  const Vec2 ndc = screen / screenSize * 2.0f - 1.0f;
  Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  if (nearPoint.w == 0 || farPoint.w == 0) return false;
  const Vec3 a = Vec3(nearPoint) / nearPoint.w;
  const Vec3 b = Vec3(farPoint) / farPoint.w;
  const Vec3 d = b - a;
  const float len = glm::length(d);
  if (!(len > 0) || !std::isfinite(len)) return false;
  origin = a;
  direction = d / len;
  return true;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
  const float aspect = screenSize.x > 0 && screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
  const Vec4 view = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix(aspect) * view;
  float w = clip.w;
  // In perspective w is the view depth, near zero for a point level with the camera; the floor
  // avoids dividing by zero and keeps the sign.
  if (std::fabs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
  const Vec2 ndc = Vec2(clip) / w;
  // A negative z means the point is behind the camera, where x and y can still fall on the screen,
  // so callers must check z.
  return Vec3((ndc * 0.5f + 0.5f) * screenSize, view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize) const {
  Vec3 origin, direction;
  if (!ScreenPointToRay(Vec2(screen), screenSize, origin, direction)) return GetNode().Position();
  // Walk along the ray until the distance along the camera's forward is z.
  const Vec3 forward = GetNode().Forward();
  const float along = glm::dot(direction, forward);
  const float start = glm::dot(origin - GetNode().Position(), forward);
  if (std::fabs(along) < 1e-6f) return origin;
  // The origin is already start ahead of the camera. With start 0.3, along 0.8 and z 10, the walk
  // is 9.7 / 0.8 = 12.125.
  return origin + direction * ((screen.z - start) / along);
}

}  // namespace engine
