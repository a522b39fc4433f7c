#pragma once
// The seeded random generators of the game. A headless run with a given seed always makes the
// same choices, on every compiler, so the mapping to ranges is our own rather than <random>'s
// implementation-defined distributions.
//
// Gameplay draws from Random's static calls. Visual effects (particles) draw from their own
// stream, Random::Effects(), so that how many particles a frame emits never shifts a gameplay
// choice, and a windowed run and a headless run with the same seed play alike.

#include <cstdint>
#include <span>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t CurrentSeed() const { return seed_; }

  uint32_t NextU32();
  // [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // [min, max], both ends included.
  float Range(float min, float max);
  // [0, 1], both ends included.
  float Value();

 private:
  uint32_t s_[4];
  uint64_t seed_ = 0;
};

class Random {
 public:
  // Seeds gameplay and, from the same seed, the effects stream.
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();

  static int Range(int min, int maxExclusive) { return Gameplay().Range(min, maxExclusive); }
  static float Range(float min, float max) { return Gameplay().Range(min, max); }
  static float Value() { return Gameplay().Value(); }
  static uint32_t NextU32() { return Gameplay().NextU32(); }

  template <class T>
  static const T& Choice(std::span<const T> items) {
    return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
  }

  static RandomStream& Effects();

 private:
  static RandomStream& Gameplay();
};

}  // namespace engine
