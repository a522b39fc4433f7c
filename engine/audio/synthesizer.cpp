/*
 * Mixes a recipe's voices into one mono buffer and scales the sum to the recipe's peak. The frame
 * count sizes the buffer first; each voice then gets a cursor with its own noise seed and adds its
 * samples in pieces. Those pieces must be asked for in time order, since the cursor carries its
 * state from one to the next.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth_voice_cursor.h"
#include "engine/core/log.h"

namespace engine {

size_t SynthFrameCount(const SynthRecipe& recipe, int sampleRate) {
  double length = recipe.length;
  if (length <= 0) {
    for (const SynthVoice& v : recipe.voices) length = std::max(length, v.start + v.duration + v.release);
  }
  length = std::clamp(length, 0.0, kSynthMaxLength);
  return static_cast<size_t>(std::llround(length * sampleRate));
}

uint64_t SynthVoiceSeed(const SynthRecipe& recipe, size_t voice) {
  // each voice its own noise, so adding a voice never changes the others
  return recipe.seed * 0x100000001B3ull + voice;
}

AudioClip Synthesize(const SynthRecipe& recipe, int sampleRate) {
  if (sampleRate < kSynthMinRate || sampleRate > kSynthMaxRate) {
    Log::Line(
        Concat("sound recipe '", recipe.name, "': sample rate ", sampleRate, " is unusable, using 44100"));
    sampleRate = 44100;
  }
  std::vector<float> samples(SynthFrameCount(recipe, sampleRate), 0.0f);
  const size_t total = samples.size();

  // With no frames the loop body never runs, which keeps `at %= total` from dividing by zero.
  for (size_t i = 0; total > 0 && i < recipe.voices.size(); ++i) {
    const SynthVoice& v = recipe.voices[i];
    const size_t first = SynthVoiceCursor::FirstSample(v, sampleRate);
    const size_t count = SynthVoiceCursor::SampleCount(v, sampleRate);
    if (!recipe.loop && first >= total) continue;
    SynthVoiceCursor cursor(v, SynthVoiceSeed(recipe, i), sampleRate);
    // A looping recipe wraps what runs past the end round to the start.
    for (size_t done = 0; done < count;) {
      size_t at = first + done;
      if (at >= total) {
        if (!recipe.loop) break;
        at %= total;
      }
      // A piece stops at the buffer's end: with total 100, first 90 and count 30, a looping recipe
      // adds 10 samples at 90, then 20 at 0.
      const size_t n = std::min(count - done, total - at);
      cursor.Add(samples.data() + at, n);
      done += n;
    }
  }

  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // Silence is left alone, as the scale would divide by zero.
  if (loudest > 0) {
    const float peak = static_cast<float>(std::clamp(recipe.peak, 0.0, 1.0));
    const float scale = peak / loudest;
    for (float& s : samples) s = std::clamp(s * scale, -peak, peak);
  }
  return AudioClip(recipe.name, std::move(samples), sampleRate, 1);
}

}  // namespace engine
