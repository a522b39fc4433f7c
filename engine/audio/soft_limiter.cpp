/*
 * Scales a block by the master volume and limits its peaks in place. For each frame one gain
 * follows the loudest channel, then a curve bends whatever is still too high. The gain is carried
 * in the caller's state, so consecutive blocks of a stream must share one state and come in order.
 */
#include "engine/audio/soft_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kLimiterAttackSeconds = 0.001f;
constexpr float kLimiterReleaseSeconds = 0.2f;

float SmoothingCoefficient(float seconds, int sampleRate) {
  const float rate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
  // The share of the remaining gap closed per frame; after the given time about 63% of it is gone.
  return 1.0f - std::exp(-1.0f / (seconds * rate));
}

// Identity up to the knee, then a tanh bend that approaches 1 and never passes it.
float Knee(float x) {
  const float a = std::fabs(x);
  if (a <= kLimiterKnee) return x;
  const float room = 1.0f - kLimiterKnee;
  // Meets the straight part at 0.8 without a jump: an input of 1.0 comes out near 0.952.
  const float bent = std::min(1.0f, kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room));
  return x < 0 ? -bent : bent;
}

}  // namespace

void SoftLimit(float* frames, size_t frameCount, int channels, int sampleRate, SoftLimiterState& state) {
  if (!frames || channels <= 0) return;
  const float attack = SmoothingCoefficient(kLimiterAttackSeconds, sampleRate);
  const float release = SmoothingCoefficient(kLimiterReleaseSeconds, sampleRate);
  const size_t n = static_cast<size_t>(channels);
  // A carried gain that is NaN, zero, negative or above 1 is replaced by 1.
  float gain = std::isfinite(state.gain) && state.gain > 0 && state.gain <= 1 ? state.gain : 1;
  for (size_t f = 0; f < frameCount; ++f) {
    float* frame = frames + f * n;
    float peak = 0;
    for (size_t c = 0; c < n; ++c) {
      // Cleared before the peak is taken, or one bad sample would spoil the carried gain.
      if (!std::isfinite(frame[c])) frame[c] = 0;
      peak = std::max(peak, std::fabs(frame[c]));
    }
    const float wanted = peak > kLimiterRideLevel ? kLimiterRideLevel / peak : 1.0f;
    // One gain serves all channels, which keeps their balance. A peak of 1.78 asks for 0.5 and is
    // approached at the fast rate; the way back up is slow.
    gain += (wanted - gain) * (wanted < gain ? attack : release);
    for (size_t c = 0; c < n; ++c) frame[c] = Knee(frame[c] * gain);
  }
  state.gain = gain;
}

void ApplyMaster(float* frames, size_t frameCount, int channels, int sampleRate, float masterVolume,
                 SoftLimiterState& state) {
  if (!frames || channels <= 0) return;
  const float volume = masterVolume > 0 ? std::min(masterVolume, 1.0f) : 0.0f;
  const size_t count = frameCount * static_cast<size_t>(channels);
  if (volume != 1.0f)
    for (size_t i = 0; i < count; ++i) frames[i] *= volume;
  SoftLimit(frames, frameCount, channels, sampleRate, state);
}

}  // namespace engine
