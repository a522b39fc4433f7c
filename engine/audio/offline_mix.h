#pragma once
// The mix computed ahead of time, exactly as the speakers get it: each voice at its volume times
// its bus's gain, summed, then the master volume and the limiter (soft_limiter.h). Tests render
// through it to check peaks and loudness; the device backend uses the same gains and the same
// master stage.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"

namespace engine {

struct MixVoice {
  const AudioClip* clip = nullptr;
  double start = 0;  // seconds into the render
  float volume = 1;  // the source's volume, before the bus
  AudioBus bus = AudioBus::EFFECTS;
  bool loop = false;
};

// The gain a voice plays at: its volume times its bus's, clamped to 0..1 (NaN is silence).
float VoiceGain(float volume, AudioBus bus, const AudioBusGains& buses);

// Mono, `frameCount` frames at `sampleRate`. Clips at another rate are read at their own pace.
// With `limit` false the master stage is skipped, to see what the limiter is given.
void RenderMix(std::span<const MixVoice> voices, const AudioBusGains& buses, float masterVolume,
               int sampleRate, size_t frameCount, std::vector<float>& out, bool limit = true);

}  // namespace engine
