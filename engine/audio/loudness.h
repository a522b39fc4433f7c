#pragma once
// Loudness as a listener hears it, after ITU-R BS.1770: K-weighting (a high shelf for the head,
// a high-pass for the low end), mean square, -0.691 + 10 log10. Short-term loudness uses a 3 s
// window; a sound shorter than that is measured over its own length, which is how it is heard.

#include <cstddef>

namespace engine {

constexpr double kShortTermWindowSeconds = 3.0;

// Loudness (LUFS) of a mono signal over its whole length; -inf for silence.
double IntegratedLoudnessMono(const float* samples, size_t count, int sampleRate);
// The loudest 3 s window, stepped every 100 ms (LUFS); -inf for silence.
double MaxShortTermLoudnessMono(const float* samples, size_t count, int sampleRate);

}  // namespace engine
