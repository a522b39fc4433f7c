#include "engine/core/random.h"

namespace engine {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and well distributed.
struct State {
  uint32_t s[4];
  uint64_t seed;
};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State MakeState(uint64_t seed) {
  State st{};
  st.seed = seed;
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  st.s[0] = static_cast<uint32_t>(a);
  st.s[1] = static_cast<uint32_t>(a >> 32);
  st.s[2] = static_cast<uint32_t>(b);
  st.s[3] = static_cast<uint32_t>(b >> 32);
  return st;
}

State& Gen() {
  static State state = MakeState(0);
  return state;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) { Gen() = MakeState(seed); }
uint64_t Random::CurrentSeed() { return Gen().seed; }

uint32_t Random::NextU32() {
  uint32_t* s = Gen().s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift with rejection: no modulo bias.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float Random::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Rounding can step just past an end; both ends are promised, nothing beyond.
  if (min <= max) return v < min ? min : (v > max ? max : v);
  return v > min ? min : (v < max ? max : v);
}

}  // namespace engine
