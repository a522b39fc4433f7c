#pragma once
// Plays named keyframe clips (engine/anim/animation_clip.h describes the data) on its node and the
// nodes below it, in game time times `speed`, so pausing holds a clip where it is. The animation
// system advances every enabled player on an active node after the per-frame step.
//
// Clips are parsed when the player wakes and again when Play sees that `clips` changed; tracks are
// bound to their nodes and components when a clip starts, so a frame only samples and writes.
// A track that cannot be bound (no node at its path, no such component there) is logged once and
// skipped. At the end of a clip that does not loop, its last values hold and IsPlaying turns false.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

class ClipPlayer final : public Component {
  ENGINE_COMPONENT(ClipPlayer)
 public:
  Json clips = Json::array();
  std::string playAutomatically;  // clip to play when the player starts or is enabled again; "" none
  float speed = 1;                // below 0 counts as 0

  // hooks
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // operations
  // Starts the clip from its beginning (again, if it was playing) and applies its first values at
  // once. False, logged once per name, for an unknown clip.
  bool Play(std::string_view name);
  // Holds the current values where they are.
  void Stop();
  // Moves the current clip on by `dt` seconds of game time (before speed) and applies it. The
  // animation system calls it.
  void Advance(float dt);

  // queries
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;
  // These two read the clips again first when they changed.
  bool HasClip(std::string_view name);
  // In seconds; 0, logged once per name, for an unknown clip.
  float ClipLength(std::string_view name);
  float CurrentTime() const { return time_; }
  // The clip last played, "" before any.
  std::string_view CurrentClip() const;

 private:
  friend class AnimationSystem;
  // Re-reads the clips when they changed since the last parse (or were never parsed); that stops
  // the clip playing, since its tracks are gone.
  void Refresh();
  int FindClip(std::string_view name) const;
  void Bind(ClipTrack& track);
  void Apply(AnimationClip& clip, float t);
  void ReportUnknown(std::string_view name) const;

  std::vector<AnimationClip> parsed_;
  Json parsedFrom_;
  bool parsedOnce_ = false;
  int current_ = -1;
  float time_ = 0;
  bool playing_ = false;
  bool applying_ = false;  // a hook run by an "active" track may call Play
  bool started_ = false;
  mutable std::vector<std::string> reportedNames_;
};

}  // namespace engine
