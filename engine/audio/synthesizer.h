#pragma once
// Turns a SynthRecipe (synth_recipe.h) into a mono clip. Each voice is rendered on its own (phase
// accumulated sample by sample, so sweeps and vibrato stay smooth; square and saw band-limited),
// spoken through its formants, shaped by its envelope, tremolo and low-pass, and summed; a looping
// recipe wraps every tail round to the start. The sum is then
// scaled so its loudest sample is exactly the recipe's peak, so recipes need not balance their
// volumes against clipping and every clip comes out at the same level.
//
// The same recipe always gives the same samples: noise draws from a RandomStream of its own,
// seeded by the recipe's seed and the voice's index, never from the gameplay stream.

#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

namespace engine {

constexpr int kSynthMinRate = 8000;
constexpr int kSynthMaxRate = 192000;

// A rate outside kSynthMinRate..kSynthMaxRate is logged and 44100 used instead. The clip is named
// after the recipe and lasts recipe.length, or until the last voice's release ends when that is 0.
AudioClip Synthesize(const SynthRecipe& recipe, int sampleRate);

// How many samples the recipe's clip has at a usable rate.
size_t SynthFrameCount(const SynthRecipe& recipe, int sampleRate);
// The seed of voice `voice`'s noise.
uint64_t SynthVoiceSeed(const SynthRecipe& recipe, size_t voice);

}  // namespace engine
