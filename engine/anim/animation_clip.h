#pragma once
// Keyframe clips as the clip player reads them from data:
//
//   {"name": "abrir", "length": 0.5, "loop": false, "tracks": [
//     {"path": "Tampa", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, -90, 0, 0]]},
//     {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]}]}
//
// A track's path is relative to the player's node ("" is the node itself). Properties: "position",
// "rotation" (euler degrees), "scale" (local, three values per key), "active" (one value, on from
// 0.5, stepped) and "Type.field", any float field of a component type on that node (one value).
// Each key is [time, values...] with times strictly increasing. Values between keys are linear;
// before the first key the first holds, after the last the last holds. "length" defaults to the
// last key time of any track.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Node;
class Component;

enum class TrackProperty { POSITION, ROTATION, SCALE, ACTIVE, FIELD };

struct ClipTrack {
  size_t index = 0;  // in the clip's "tracks" list, for log lines
  std::string path;
  std::string property;  // as written, for log lines
  TrackProperty kind = TrackProperty::POSITION;
  const TypeInfo* type = nullptr;    // FIELD only
  const FieldInfo* field = nullptr;  // FIELD only
  int dims = 1;
  std::vector<float> times;
  std::vector<float> values;  // dims per key

  // Bound by the player when a clip starts.
  Ref<Node> node;
  Ref<Component> component;
  bool bound = false;
  bool reported = false;  // a failed binding is logged once

  // Writes `dims` values at time t into out.
  void Sample(float t, float* out) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<ClipTrack> tracks;  // only the usable ones
};

// Reads a list of clips. A clip or track that cannot be used gets one log line naming `owner`'s
// node, the clip and the track, and is left out; everything else is kept.
void ParseClips(const Json& data, const Node& owner, std::vector<AnimationClip>& out);

}  // namespace engine
