#pragma once
// Advances every enabled clip player on an active node once per frame, after the per-frame step,
// in game time. Players register themselves in OnEnable; add the system before building the scene.
// A clip may switch nodes on and off (and so players in and out) while the list is walked: leavers
// are blanked and swept after the walk, newcomers start moving next frame.

#include <cstddef>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class ClipPlayer;

class AnimationSystem : public System {
 public:
  void OnAfterUpdate(World& world) override;

  void Add(ClipPlayer& player);
  void Remove(ClipPlayer& player);
  size_t PlayerCount() const;

 private:
  std::vector<ClipPlayer*> players_;
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace engine
