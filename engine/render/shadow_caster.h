#pragma once
// Marks the root of a model built from many meshes (an animal of capsules and spheres): the model
// gets one shadow disc at its lowest point, sized from the union of every mesh under it, instead of
// one disc per part at each part's own lowest point, which floats as dark rings at the waist and
// the neck. The meshes under it cast no disc of their own, whatever their castShadow. A caster
// deeper in the tree takes its own subtree. While the component is disabled or its node inactive,
// the parts cast their own discs again. With `disc` off the model casts none at all: for an owner
// that draws a shadow of its own (the player's flat marker stays on the ground through a jump).

#include "engine/core/component.h"

namespace engine {

class ShadowCaster final : public Component {
  ENGINE_COMPONENT(ShadowCaster)
 public:
  bool disc = true;

  // hooks
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  int systemIndex_ = -1;
};

}  // namespace engine
