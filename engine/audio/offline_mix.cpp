/*
 * Renders a set of voices into one mono buffer. Each clip is resampled by linear interpolation,
 * its channels averaged, scaled by its gain and added to the sum; the master stage then runs once
 * over the result.
 */
#include "engine/audio/offline_mix.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/soft_limiter.h"

namespace engine {

float VoiceGain(float volume, AudioBus bus, const AudioBusGains& buses) {
  const float g = volume * buses.Of(bus);
  // A NaN fails the comparison and so becomes 0.
  return g > 0 ? std::min(g, 1.0f) : 0.0f;
}

void RenderMix(std::span<const MixVoice> voices, const AudioBusGains& buses, float masterVolume,
               int sampleRate, size_t frameCount, std::vector<float>& out, bool limit) {
  out.assign(frameCount, 0.0f);
  if (sampleRate <= 0) return;
  std::vector<float> streamed;
  for (const MixVoice& v : voices) {
    if (!v.clip || v.clip->sampleRate <= 0 || v.clip->channels <= 0) continue;
    // A streamed clip is read whole here: the mix reads anywhere in a clip, at any pace.
    const bool fromStream = v.clip->samples.empty() && v.clip->stream;
    if (fromStream) {
      streamed.resize(v.clip->Frames() * static_cast<size_t>(v.clip->channels));
      // Read once without looping, since the loop below wraps positions itself.
      v.clip->stream->NewReader()->Read(streamed.data(), streamed.size(), false);
    }
    const std::vector<float>& samples = fromStream ? streamed : v.clip->samples;
    if (samples.empty()) continue;
    const float gain = VoiceGain(v.volume, v.bus, buses);
    const size_t channels = static_cast<size_t>(v.clip->channels);
    const size_t clipFrames = v.clip->Frames();
    // Clip frames per output frame: a 22050 Hz clip in a 44100 Hz render moves 0.5 a frame.
    const double step = static_cast<double>(v.clip->sampleRate) / sampleRate;
    const double first = v.start * sampleRate;
    // A negative start begins at output frame 0 with the clip already under way: at -1 s, one
    // second in.
    for (size_t i = first > 0 ? static_cast<size_t>(std::ceil(first)) : 0; i < frameCount; ++i) {
      double pos = (static_cast<double>(i) - first) * step;
      if (v.loop)
        pos = std::fmod(pos, static_cast<double>(clipFrames));
      else if (pos >= static_cast<double>(clipFrames))
        break;
      const size_t f0 = static_cast<size_t>(pos);
      // After the last frame a loop blends into its first frame; otherwise the last frame is
      // repeated, which keeps the read in bounds.
      const size_t f1 = f0 + 1 < clipFrames ? f0 + 1 : (v.loop ? 0 : f0);
      const float t = static_cast<float>(pos - static_cast<double>(f0));
      float s = 0;
      for (size_t c = 0; c < channels; ++c) {
        const float a = samples[f0 * channels + c];
        s += a + (samples[f1 * channels + c] - a) * t;
      }
      out[i] += gain * s / static_cast<float>(channels);
    }
  }
  if (limit) {
    // A fresh state for each render, so results do not depend on earlier ones.
    SoftLimiterState state;
    ApplyMaster(out.data(), frameCount, 1, sampleRate, masterVolume, state);
  }
}

}  // namespace engine
