#pragma once
// The master's last stage: a gain rider with a fast attack and a slow release, then a soft knee
// that bends anything the rider did not catch smoothly towards full scale. No look-ahead, so it
// adds no latency; no sample it writes is beyond 1.0 in magnitude, whatever comes in.

#include <cstddef>

namespace engine {

struct SoftLimiterState {
  float gain = 1;  // the rider's current gain, carried from one block to the next
};

// Where the rider aims the loudest channel of a frame, and where the knee starts bending.
constexpr float kLimiterRideLevel = 0.89f;  // about -1 dBFS
constexpr float kLimiterKnee = 0.8f;

// Limits `frameCount` interleaved frames of `channels` samples in place. NaN and infinities come
// out as silence.
void SoftLimit(float* frames, size_t frameCount, int channels, int sampleRate, SoftLimiterState& state);

// Master volume, then the limiter: what every path to the speakers does to the summed mix.
void ApplyMaster(float* frames, size_t frameCount, int channels, int sampleRate, float masterVolume,
                 SoftLimiterState& state);

}  // namespace engine
