/*
 * Turns a bus name into a bus, writing `out` even when it returns false.
 */
#include "engine/audio/audio_bus.h"

namespace engine {

bool ParseAudioBus(std::string_view name, AudioBus& out) {
  if (name == "music") {
    out = AudioBus::MUSIC;
    return true;
  }
  out = AudioBus::EFFECTS;
  return name.empty() || name == "effects";
}

}  // namespace engine
