#pragma once
// One joint of a model posed in code (the animals, the kids): where it rests in its parent and the
// hinge it turns about, so every pose is laid on top of the rest pose the template gave it.

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace game {

struct Articulacao {
  engine::Ref<engine::Node> node;
  engine::Vec3 posicao{0, 0, 0};  // rest pose, parent space
  engine::Quat rotacao{1, 0, 0, 0};
  engine::Vec3 dobradica{0, 0, 0};  // hinge point, parent space

  // Takes `n`'s rest pose; the hinge lies `extremo` of the mesh's local height from its origin (0.5
  // the top end, -0.5 the bottom end, 0 the origin). False, and nothing kept, without a node.
  bool Ler(engine::Node* n, float extremo);
  // Turns the joint by `euler` degrees (parent space, about its hinge) and shifts it by
  // `deslocamento`; a joint without a node is left alone.
  void Posicionar(const engine::Vec3& euler, const engine::Vec3& deslocamento) const;
};

}  // namespace game
