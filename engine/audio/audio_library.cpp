#include "engine/audio/audio_library.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

void AudioLibrary::Add(AudioClip clip) {
  if (clip.name.empty()) {
    Log::Line("audio clip refused: it has no name");
    return;
  }
  auto it = clips_.find(clip.name);
  if (it != clips_.end()) {
    it->second = std::move(clip);  // in place, so pointers held by voices stay valid
    return;
  }
  missing_.erase(clip.name);
  std::string key = clip.name;
  clips_.emplace(std::move(key), std::move(clip));
}

const AudioClip* AudioLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() ? &it->second : nullptr;
}

void AudioLibrary::SetGenerator(Generator generator) {
  generator_ = std::move(generator);
  missing_.clear();
}

const AudioClip* AudioLibrary::Resolve(std::string_view name) {
  if (name.empty()) return nullptr;
  if (const AudioClip* clip = Find(name)) return clip;
  if (missing_.find(name) != missing_.end()) return nullptr;
  if (generator_) {
    AudioClip made;
    made.name = name;
    if (generator_(name, made)) {
      made.name = name;  // cached under the name asked for, whatever the generator wrote
      // emplace keeps a clip the generator added by itself under the same name
      return &clips_.emplace(std::string(name), std::move(made)).first->second;
    }
  }
  missing_.emplace(name);
  Log::Line(Concat("audio clip not found: ", name));
  return nullptr;
}

}  // namespace engine
