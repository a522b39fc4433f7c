#pragma once
// The mix has two buses, so music and effects get levels of their own: a source names its bus
// ("music" or "effects", effects when unset) and the scene sets each bus's gain (AudioMixLevels).

#include <string_view>

namespace engine {

enum class AudioBus { EFFECTS = 0, MUSIC = 1 };
constexpr int kAudioBusCount = 2;

// "music" is the music bus; "" and "effects" the effects bus. False for any other name (which
// then plays on the effects bus).
bool ParseAudioBus(std::string_view name, AudioBus& out);

// What one bus multiplies its voices by.
struct AudioBusGains {
  float gain[kAudioBusCount] = {1, 1};
  float Of(AudioBus bus) const { return gain[static_cast<int>(bus)]; }
};

}  // namespace engine
