/*
 * Produces the engine's random numbers from four 32-bit words of state per stream. Seed fills the
 * words, NextU32 steps them, and Value and both Range overloads draw through it, so how many draws
 * were made decides what comes next. Random keeps two such streams, seeded together but advanced
 * apart.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and well distributed.
uint64_t SplitMix(uint64_t& x) {
  // The counter moves through the reference, so two calls in a row give different words.
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Keeps the effects stream from replaying gameplay's sequence under the same seed.
constexpr uint64_t kEffectsSalt = 0x5EEDF00DCAFEull;

}  // namespace

void RandomStream::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t RandomStream::NextU32() {
  // The result comes from the state before this step changes it.
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomStream::Range(int min, int maxExclusive) {
  // An empty range returns without a draw, leaving the stream where it was.
  if (maxExclusive <= min) return min;
  // Widened first, since INT_MIN to INT_MAX would overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift with rejection: no modulo bias.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  // The division runs only when a rejection is possible. For a span of 6 the threshold is 4, so a
  // low word of 0 to 3 is drawn again.
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

// Divided as double because a float cannot hold 4294967295 exactly; the largest draw gives exactly
// 1.
float RandomStream::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float RandomStream::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Rounding can step just past an end; both ends are promised, nothing beyond.
  if (min <= max) return v < min ? min : (v > max ? max : v);
  // Reversed bounds work too: Range(5, 2) stays within 2 and 5.
  return v > min ? min : (v < max ? max : v);
}

RandomStream& Random::Gameplay() {
  static RandomStream stream(0);
  return stream;
}

RandomStream& Random::Effects() {
  static RandomStream stream(kEffectsSalt);
  return stream;
}

void Random::Seed(uint64_t seed) {
  Gameplay().Seed(seed);
  Effects().Seed(seed ^ kEffectsSalt);
}

uint64_t Random::CurrentSeed() { return Gameplay().CurrentSeed(); }

}  // namespace engine
