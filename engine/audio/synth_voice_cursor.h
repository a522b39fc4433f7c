#pragma once
// One synthesiser voice rendered a piece at a time: the oscillator's phase, the filters and the
// noise carry over from one piece to the next, so pieces of any size add up to exactly the samples
// the voice gives rendered in one go. The whole clip (synthesizer.cpp) and the streamed one
// (synth_stream.h) both render through it, so they cannot differ. Copying a cursor copies where
// it is; it holds no memory of its own, so a copy allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/synth_recipe.h"
#include "engine/core/random.h"

namespace engine {

class SynthVoiceCursor {
 public:
  static constexpr size_t kMaxFormants = 8;  // what a recipe may ask for (synth_recipe.cpp)

  SynthVoiceCursor() = default;
  // At the voice's first sample. `voice` must outlive the cursor.
  SynthVoiceCursor(const SynthVoice& voice, uint64_t seed, int rate);

  // The voice's first sample in the clip and how many it lasts (its release included).
  static size_t FirstSample(const SynthVoice& voice, int rate);
  static size_t SampleCount(const SynthVoice& voice, int rate);

  // Adds the voice's next `count` samples to out[0..count) and moves past them.
  void Add(float* out, size_t count);
  // Moves past `count` samples without writing them anywhere.
  void Skip(size_t count);
  size_t Position() const { return index_; }

 private:
  struct Resonator {
    double b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  float Next();

  const SynthVoice* voice_ = nullptr;
  int rate_ = 44100;
  size_t index_ = 0;
  RandomStream noise_;
  double noiseValue_ = 0, phase_ = 0, filtered_ = 0, filtered2_ = 0;
  bool sweeps_ = false, filters_ = false, cutoffSweeps_ = false;
  double nyquist_ = 0, fixedCoefficient_ = 0;
  std::array<Resonator, kMaxFormants> formants_{};
  size_t formantCount_ = 0;
};

}  // namespace engine
