/*
 * Measures how loud a mono signal sounds, in LUFS. Samples pass through two filters in series, are
 * squared, averaged and turned into decibels. One entry point averages the whole signal, the other
 * finds the loudest window. Both return minus infinity for null, empty or silent input or a rate
 * of zero or less, and both hold at least one double per sample while they work.
 */
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// A second-order filter with its coefficients already divided by a0. The two z values carry its
// memory between samples, so one instance serves one signal, read in order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Step(double x) {
    const double y = b0 * x + z1;
    // Uses z2 from the previous sample, so it must run before z2 is updated.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages, designed for any rate from their analogue prototypes.
Biquad HeadShelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad LowCut(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  // The first three coefficients sum to zero, so a constant offset in the signal is filtered out.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

std::vector<double> KWeightedSquares(const float* samples, size_t count, int rate) {
  Biquad shelf = HeadShelf(rate), cut = LowCut(rate);
  std::vector<double> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double y = cut.Step(shelf.Step(samples[i]));
    out[i] = y * y;
  }
  return out;
}

// The logarithm of zero is avoided by answering minus infinity directly. A mean square of 1 gives
// -0.691 and 0.1 gives -10.691.
double LufsOf(double meanSquare) {
  return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -std::numeric_limits<double>::infinity();
}

}  // namespace

// Silent stretches count in the mean: a sound followed by as much silence reads about 3 dB lower
// than alone.
double IntegratedLoudnessMono(const float* samples, size_t count, int sampleRate) {
  if (!samples || count == 0 || sampleRate <= 0) return -std::numeric_limits<double>::infinity();
  const std::vector<double> sq = KWeightedSquares(samples, count, sampleRate);
  double sum = 0;
  for (double s : sq) sum += s;
  return LufsOf(sum / static_cast<double>(count));
}

double MaxShortTermLoudnessMono(const float* samples, size_t count, int sampleRate) {
  if (!samples || count == 0 || sampleRate <= 0) return -std::numeric_limits<double>::infinity();
  const std::vector<double> sq = KWeightedSquares(samples, count, sampleRate);
  const size_t window = std::min(count, static_cast<size_t>(kShortTermWindowSeconds * sampleRate));
  // At least one sample, so the loop below still advances at rates under 10.
  const size_t hop = std::max<size_t>(1, static_cast<size_t>(sampleRate) / 10);
  // Running sums make each window a single subtraction, whatever its length. At 48000 Hz a window
  // is 144000 samples and the step 4800, so 150000 samples are measured from starts 0 and 4800.
  std::vector<double> prefix(count + 1, 0.0);
  for (size_t i = 0; i < count; ++i) prefix[i + 1] = prefix[i] + sq[i];
  double best = 0;
  for (size_t s = 0; s + window <= count; s += hop)
    best = std::max(best, (prefix[s + window] - prefix[s]) / static_cast<double>(window));
  return LufsOf(best);
}

}  // namespace engine
