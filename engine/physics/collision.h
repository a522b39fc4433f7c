#pragma once
// What a collision hook hears about one solid contact. Everything names the OTHER party: the
// collider touched, its node and its body (null when it is static). `normal` points from the other
// party towards the receiver, the way the receiver is pushed out; `point` is the middle of the
// touching region; `penetration` is the depth along the normal when the contact was found (0 on
// exit and usually close to 0 on enter, since dynamic bodies have just been pushed out).

#include "engine/core/math.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;
  Node* node = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 normal{0, 0, 0};
  Vec3 point{0, 0, 0};
  float penetration = 0;
};

}  // namespace engine
