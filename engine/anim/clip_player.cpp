/*
 * Samples keyframe tracks and writes the values into nodes and components. Play picks a clip by
 * name, binds its tracks and applies time 0; each Advance then moves time_ and hands the clip to
 * Apply. current_ is an index into parsed_, so Refresh, which fills parsed_ anew, also resets the
 * playback state. A write in Apply can run hooks that call back into the player, and applying_
 * keeps parsed_ unchanged while that happens.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ClipPlayer, [](FieldTable<ClipPlayer>& f) {
  f.Field("clips", &ClipPlayer::clips)
      .Field("playAutomatically", &ClipPlayer::playAutomatically)
      .Field("speed", &ClipPlayer::speed);
})

namespace {

// Float fields take no references; the table's setter still wants a context.
class NoRefs final : public RefContext {
 public:
  Node* Resolve(const std::string&, std::string& error) const override {
    error = "clips do not set references";
    return nullptr;
  }
  Json Describe(const Node*) const override { return Json(); }
};

const NoRefs kNoRefs;

}  // namespace

void ClipPlayer::Awake() { Refresh(); }

void ClipPlayer::Start() {
  // Until this is set OnEnable doesn't play, so the automatic clip starts here the first time and
  // from OnEnable on later enablings.
  started_ = true;
  if (!playAutomatically.empty()) Play(playAutomatically);
}

void ClipPlayer::OnEnable() {
  if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Add(*this);
  if (started_ && !playAutomatically.empty()) Play(playAutomatically);
}

void ClipPlayer::OnDisable() {
  if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Remove(*this);
}

void ClipPlayer::Refresh() {
  // Compares the whole JSON value, so an edit in place is noticed too. parsedOnce_ forces the
  // first parse even if `clips` happens to equal the empty parsedFrom_.
  if (parsedOnce_ && parsedFrom_ == clips) return;
  parsedOnce_ = true;
  parsedFrom_ = clips;
  ParseClips(clips, GetNode(), parsed_);
  current_ = -1;
  playing_ = false;
  time_ = 0;
}

int ClipPlayer::FindClip(std::string_view name) const {
  for (size_t i = 0; i < parsed_.size(); ++i)
    if (parsed_[i].name == name) return static_cast<int>(i);
  return -1;
}

void ClipPlayer::ReportUnknown(std::string_view name) const {
  if (std::find(reportedNames_.begin(), reportedNames_.end(), name) != reportedNames_.end()) return;
  reportedNames_.emplace_back(name);
  Log::Line(Concat("ClipPlayer on \"", GetNode().Path(), "\": no clip named \"", name, "\""));
}

bool ClipPlayer::Play(std::string_view name) {
  // While Apply is walking a clip's tracks, a parse would pull them from under its loop, so a Play
  // made from a hook uses the clips already parsed.
  if (!applying_) Refresh();
  const int index = FindClip(name);
  if (index < 0) {
    ReportUnknown(name);
    return false;
  }
  // Set before the binding below, because Bind reads current_ to name the clip in its log line.
  current_ = index;
  time_ = 0;
  playing_ = true;
  AnimationClip& clip = parsed_[static_cast<size_t>(index)];
  // Bound afresh on every start, so nodes or components added or replaced since the last play are
  // found.
  for (ClipTrack& track : clip.tracks) Bind(track);
  Apply(clip, 0);
  return true;
}

void ClipPlayer::Stop() { playing_ = false; }

bool ClipPlayer::IsPlaying(std::string_view name) const {
  return playing_ && current_ >= 0 && parsed_[static_cast<size_t>(current_)].name == name;
}

bool ClipPlayer::HasClip(std::string_view name) {
  if (!applying_) Refresh();
  return FindClip(name) >= 0;
}

float ClipPlayer::ClipLength(std::string_view name) {
  if (!applying_) Refresh();
  const int index = FindClip(name);
  if (index < 0) {
    ReportUnknown(name);
    return 0;
  }
  return parsed_[static_cast<size_t>(index)].length;
}

std::string_view ClipPlayer::CurrentClip() const {
  return current_ >= 0 ? std::string_view(parsed_[static_cast<size_t>(current_)].name) : std::string_view();
}

void ClipPlayer::Bind(ClipTrack& track) {
  track.bound = false;
  track.node = nullptr;
  track.component = nullptr;
  Node* node = track.path.empty() ? &GetNode() : GetNode().Find(track.path);
  Component* component = nullptr;
  if (node && track.kind == TrackProperty::FIELD)
    for (const auto& c : node->Components())
      if (&c->Type() == track.type && !c->IsDestroyPending()) {
        component = c.get();
        break;
      }
  const bool ok = node && (track.kind != TrackProperty::FIELD || component);
  if (!ok) {
    // The flag stays on the track, so replaying the clip doesn't log the same failure again.
    if (!track.reported) {
      track.reported = true;
      const AnimationClip& clip = parsed_[static_cast<size_t>(current_)];
      Log::Line(Concat(
          "ClipPlayer on \"", GetNode().Path(), "\": clip \"", clip.name, "\" tracks[", track.index,
          "] (path \"", track.path, "\", property \"", track.property, "\"): ",
          node ? Concat("no ", track.type->name, " on that node") : std::string("no node at that path"),
          "; track skipped"));
    }
    return;
  }
  track.node = node;
  track.component = component;
  track.bound = true;
}

void ClipPlayer::Apply(AnimationClip& clip, float t) {
  // Only the outermost call clears applying_; if a nested one did, the rest of the outer loop
  // would run without the guard.
  const bool outer = !applying_;  // a hook below may Play, and so Apply, again
  applying_ = true;
  float v[3];
  for (ClipTrack& track : clip.tracks) {
    if (!track.bound) continue;
    Node* node = track.node.Get();
    if (!node) continue;  // destroyed since the clip started
    track.Sample(t, v);
    switch (track.kind) {
      case TrackProperty::POSITION: node->SetLocalPosition({v[0], v[1], v[2]}); break;
      case TrackProperty::ROTATION: node->SetLocalEuler({v[0], v[1], v[2]}); break;
      case TrackProperty::SCALE: node->SetLocalScale({v[0], v[1], v[2]}); break;
      case TrackProperty::ACTIVE:
        // Values from 0.5 up mean active: 0.4 turns the node off, 0.5 turns it on. SetActive is
        // called only on a change, not on every frame.
        if (node->ActiveSelf() != (v[0] >= 0.5f)) node->SetActive(v[0] >= 0.5f);
        break;
      case TrackProperty::FIELD:
        if (Component* c = track.component.Get()) {
          // A number held by value: the setter allocates nothing on this path.
          std::string unused;
          track.field->set(c, Json(static_cast<double>(v[0])), kNoRefs, unused);
        }
        break;
    }
  }
  if (outer) applying_ = false;
}

void ClipPlayer::Advance(float dt) {
  if (!playing_ || current_ < 0) return;
  AnimationClip& clip = parsed_[static_cast<size_t>(current_)];
  time_ += dt * (speed > 0 ? speed : 0);
  if (clip.loop) {
    // Keeps the overshoot so loops stay in step: in a 2 s clip, 1.9 s plus 0.3 s gives 0.2 s. A
    // zero length stays at 0, since fmod by 0 gives NaN.
    time_ = clip.length > 0 ? std::fmod(time_, clip.length) : 0;
  } else if (time_ >= clip.length) {
    time_ = clip.length;
    // Cleared before Apply, so if a hook run by these last values calls Play, the new clip keeps
    // playing.
    playing_ = false;
  }
  Apply(clip, time_);
}

}  // namespace engine
