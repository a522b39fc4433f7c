/*
 * Keeps a list of clip players, each entered once, and advances them by the frame's delta time.
 * Remove erases an entry outside the walk but only blanks it during the walk, so the indices still
 * to be visited do not shift.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/core/world.h"

namespace engine {

void AnimationSystem::Add(ClipPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationSystem::Remove(ClipPlayer& player) {
  auto it = std::find(players_.begin(), players_.end(), &player);
  if (it == players_.end()) return;
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    players_.erase(it);
  }
}

size_t AnimationSystem::PlayerCount() const {
  return static_cast<size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

void AnimationSystem::OnAfterUpdate(World& world) {
  const float dt = world.Time().DeltaTime();
  walking_ = true;
  // Goes by index because an Add during Advance may reallocate the vector, which would invalidate
  // iterators.
  for (size_t i = 0, n = players_.size(); i < n; ++i)
    if (ClipPlayer* p = players_[i]) p->Advance(dt);
  walking_ = false;
  if (holes_) {
    std::erase(players_, nullptr);
    holes_ = false;
  }
}

}  // namespace engine
