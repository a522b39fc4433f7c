#pragma once
// Fades and locks a whole subtree: the alphas of the groups above a graphic multiply, and any group
// that is not interactable, or does not block raycasts, makes everything below it so. A group with
// ignoreParentGroups starts the chain afresh.

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  // fields
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
