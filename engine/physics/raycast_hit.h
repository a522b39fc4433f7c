#pragma once
// The nearest collider a ray cast met: where, the outward normal of the face it entered, and how
// far along the ray.

#include "engine/core/math.h"

namespace engine {

class Collider;
class Node;

struct RaycastHit {
  Collider* collider = nullptr;
  Node* node = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
};

}  // namespace engine
