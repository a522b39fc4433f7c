/*
 * Turns a JSON list of clips into typed tracks and samples a track at a given time. ParseClips
 * walks the clips and their tracks; ReadProperty first settles a track's kind and value count,
 * then ReadKeys checks each key against that count. A bad track is logged and dropped while its
 * clip stays, but a bad clip-level value drops the whole clip. Tracks that pass have at least one
 * key and strictly rising times, and Sample builds its search and its division on that.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
namespace {

struct PropertyName {
  const char* name;
  TrackProperty kind;
  int dims;
};

// These names are matched whole before a dot is looked for. The last number is the count of values
// per key, so a rotation key has four entries: the time and three angles.
constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::POSITION, 3},
    {"rotation", TrackProperty::ROTATION, 3},
    {"scale", TrackProperty::SCALE, 3},
    {"active", TrackProperty::ACTIVE, 1},
};

void Report(const Node& owner, const std::string& clip, size_t track, const std::string& path,
            const std::string& property, const std::string& problem) {
  Log::Line(Concat("ClipPlayer on \"", owner.Path(), "\": clip \"", clip, "\" tracks[", track, "] (path \"",
                   path, "\", property \"", property, "\"): ", problem, "; track skipped"));
}

// The property's kind and value count; false with a reason for an unknown one.
bool ReadProperty(const std::string& property, ClipTrack& track, std::string& error) {
  for (const PropertyName& p : kProperties)
    if (property == p.name) {
      track.kind = p.kind;
      track.dims = p.dims;
      return true;
    }
  // The first dot splits the text, so "A.b.c" means type "A" and field "b.c". A dot at either end
  // would leave an empty name and is refused here.
  const size_t dot = property.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == property.size()) {
    error = "unknown property (position, rotation, scale, active or Type.field)";
    return false;
  }
  const std::string typeName = property.substr(0, dot);
  const std::string fieldName = property.substr(dot + 1);
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // A registered type without an add function is refused with the same message as an unregistered
  // one.
  if (!type || !type->add) {
    error = "unknown component type \"" + typeName + "\"";
    return false;
  }
  const FieldInfo* field = type->FindField(fieldName);
  if (!field) {
    error = typeName + " has no field \"" + fieldName + "\"";
    return false;
  }
  if (field->kind != FieldKind::FLOAT) {
    error = typeName + "." + fieldName + " is a " + field->typeName + ", not a float";
    return false;
  }
  track.kind = TrackProperty::FIELD;
  track.type = type;
  track.field = field;
  track.dims = 1;
  return true;
}

// Fills times and values in step: key k has its values from k * dims on. On failure the keys read
// so far stay in the track, so the caller must discard it.
bool ReadKeys(const Json& keys, ClipTrack& track, std::string& error) {
  if (!keys.is_array() || keys.empty()) {
    error = "\"keys\" must be a non-empty list of [time, values...]";
    return false;
  }
  // One entry more than dims, for the time: with dims 3 a key must have exactly 4 entries.
  const size_t width = static_cast<size_t>(track.dims) + 1;
  track.times.reserve(keys.size());
  track.values.reserve(keys.size() * static_cast<size_t>(track.dims));
  for (size_t k = 0; k < keys.size(); ++k) {
    const Json& key = keys[k];
    if (!key.is_array() || key.size() != width) {
      error = Concat("key ", k, " must be [time, ", track.dims, track.dims == 1 ? " value]" : " values]");
      return false;
    }
    // The whole key is checked before any of it is stored, so times and values never go out of
    // step. The type test comes first because get<double>() throws on a non-number.
    for (size_t i = 0; i < width; ++i)
      if (!key[i].is_number() || !std::isfinite(key[i].get<double>())) {
        error = Concat("key ", k, " holds ", key[i].dump(), ", not a finite number");
        return false;
      }
    const float t = key[0].get<float>();
    // Compared after the conversion to float, so two times that differ as doubles but round to the
    // same float are refused too. Sample divides by the gap between neighbours, which must not be
    // zero.
    if (!track.times.empty() && !(t > track.times.back())) {
      error = Concat("keys not increasing in time at key ", k, " (", t, " after ", track.times.back(), ")");
      return false;
    }
    track.times.push_back(t);
    for (size_t i = 1; i < width; ++i) track.values.push_back(key[i].get<float>());
  }
  return true;
}

}  // namespace

void ClipTrack::Sample(float t, float* out) const {
  const size_t n = times.size();
  const size_t d = static_cast<size_t>(dims);
  if (n == 0) {
    for (size_t i = 0; i < d; ++i) out[i] = 0;
    return;
  }
  // The last key at or before t; before the first key, the first.
  const size_t upper = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  // With times 0, 0.5 and 1, t = 0.5 gives upper 2 and a 1, so a key counts from its exact time
  // on. With t = -1 upper is 0 and a stays 0 instead of wrapping round.
  const size_t a = upper == 0 ? 0 : upper - 1;
  const float* va = &values[a * d];
  // Before the first key, from the last key on, and for stepped tracks there is nothing to blend.
  // Returning when upper is n also keeps the read of the next key below inside the array.
  if (upper == 0 || upper == n || kind == TrackProperty::ACTIVE) {
    for (size_t i = 0; i < d; ++i) out[i] = va[i];
    return;
  }
  const float* vb = &values[upper * d];
  // The share of the way from key a to the next: between times 0 and 0.5, t = 0.125 gives 0.25, so
  // a value going from 0 to -90 stands at -22.5.
  const float u = (t - times[a]) / (times[upper] - times[a]);
  for (size_t i = 0; i < d; ++i) out[i] = Lerp(va[i], vb[i], u);
}

void ParseClips(const Json& data, const Node& owner, std::vector<AnimationClip>& out) {
  // Cleared before any check, so null or unusable data leaves an empty list and not the clips of
  // an earlier call.
  out.clear();
  if (data.is_null()) return;
  if (!data.is_array()) {
    Log::Line(Concat("ClipPlayer on \"", owner.Path(), "\": \"clips\" must be a list of clips, got ",
                     data.type_name()));
    return;
  }
  for (size_t c = 0; c < data.size(); ++c) {
    const Json& cj = data[c];
    auto clipProblem = [&](const std::string& problem) {
      Log::Line(Concat("ClipPlayer on \"", owner.Path(), "\": clips[", c, "]: ", problem, "; clip skipped"));
    };
    // The order matters: the name may be looked up and read as a string only once it is known to
    // exist and to be one.
    if (!cj.is_object() || !cj.contains("name") || !cj["name"].is_string() ||
        cj["name"].get_ref<const std::string&>().empty()) {
      clipProblem("needs an object with a non-empty \"name\"");
      continue;
    }
    AnimationClip clip;
    clip.name = cj["name"].get<std::string>();
    // Only clips already accepted are compared, so the first usable one keeps the name, and a clip
    // skipped earlier does not block it.
    if (std::any_of(out.begin(), out.end(), [&](const AnimationClip& o) { return o.name == clip.name; })) {
      clipProblem("a second clip named \"" + clip.name + "\"");
      continue;
    }
    // Tells a written length of 0, which is kept, from a missing one, which is worked out from the
    // keys below.
    bool hasLength = false;
    if (cj.contains("length")) {
      const Json& l = cj["length"];
      if (!l.is_number() || !(l.get<double>() >= 0) || !std::isfinite(l.get<double>())) {
        clipProblem("\"" + clip.name + "\" has length " + l.dump() + "; expected a number from 0 up");
        continue;
      }
      clip.length = l.get<float>();
      hasLength = true;
    }
    if (cj.contains("loop")) {
      if (!cj["loop"].is_boolean()) {
        clipProblem("\"" + clip.name + "\" has loop " + cj["loop"].dump() + "; expected true or false");
        continue;
      }
      clip.loop = cj["loop"].get<bool>();
    }
    // Tracks are optional: a clip without them is kept, with no tracks and its written length or
    // 0.
    const Json* tracks = cj.contains("tracks") ? &cj["tracks"] : nullptr;
    if (tracks && !tracks->is_array()) {
      clipProblem("\"" + clip.name + "\" has \"tracks\" that is not a list");
      continue;
    }
    for (size_t t = 0; tracks && t < tracks->size(); ++t) {
      const Json& tj = (*tracks)[t];
      ClipTrack track;
      track.index = t;
      std::string error;
      if (!tj.is_object()) {
        Report(owner, clip.name, t, "", "", "not an object");
        continue;
      }
      if (tj.contains("path")) {
        if (!tj["path"].is_string()) {
          Report(owner, clip.name, t, tj["path"].dump(), "", "\"path\" must be a string");
          continue;
        }
        track.path = tj["path"].get<std::string>();
      }
      if (!tj.contains("property") || !tj["property"].is_string()) {
        Report(owner, clip.name, t, track.path, "", "needs a \"property\" string");
        continue;
      }
      track.property = tj["property"].get<std::string>();
      // ReadProperty must run first since it sets dims for ReadKeys. Missing keys are passed as a
      // null value, which ReadKeys refuses with its own message.
      if (!ReadProperty(track.property, track, error) ||
          !ReadKeys(tj.contains("keys") ? tj["keys"] : Json(), track, error)) {
        Report(owner, clip.name, t, track.path, track.property, error);
        continue;
      }
      clip.tracks.push_back(std::move(track));
    }
    // Only the kept tracks count: last keys at 0.5 and 0.8 give 0.8. Reading the last time is
    // valid because ReadKeys refuses an empty list.
    if (!hasLength)
      for (const ClipTrack& track : clip.tracks) clip.length = std::max(clip.length, track.times.back());
    out.push_back(std::move(clip));
  }
}

}  // namespace engine
