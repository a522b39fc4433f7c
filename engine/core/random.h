#pragma once
// The one seeded random generator of the game. A headless run with a given seed always makes the
// same choices, on every compiler, so the mapping to ranges is our own rather than <random>'s
// implementation-defined distributions.

#include <cstdint>
#include <span>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();

  // [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // [min, max], both ends included.
  static float Range(float min, float max);
  // [0, 1], both ends included.
  static float Value();

  template <class T>
  static const T& Choice(std::span<const T> items) {
    return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
  }

  static uint32_t NextU32();
};

}  // namespace engine
