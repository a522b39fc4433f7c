#pragma once
// Every clip the game can play, by name. Clips come from files or from a generator: the game plugs
// its synthesiser in with SetGenerator, and the library asks it once for each name it does not
// know, keeping what it makes. A name nobody can provide is logged once and then plays nothing.
//
// Clips live in a node-based map, so a clip's address never changes while the library lives: the
// audio system's voices point at them. Clips are assets and survive scene loads.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/system.h"

namespace engine {

class AudioLibrary : public System {
 public:
  // Fills `out` (its name already set) and returns true, or returns false for a name it cannot make.
  using Generator = std::function<bool(std::string_view name, AudioClip& out)>;

  // Adds a clip, or replaces the one with the same name in place: voices playing it read the new
  // length from the next frame on. A clip with no name is refused with a log line.
  void Add(AudioClip clip);
  // Only clips already here; never asks the generator.
  const AudioClip* Find(std::string_view name) const;
  // Asked for names that were never added; a new generator gets another go at names that failed.
  void SetGenerator(Generator generator);

  // What a source plays: the stored clip, else the generator's (kept), else null with one
  // "audio clip not found: NAME" line per name. Empty names are null, silently: an unset clip.
  const AudioClip* Resolve(std::string_view name);

  size_t Count() const { return clips_.size(); }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  Generator generator_;
};

}  // namespace engine
