#pragma once
// A sound described as data, for the synthesiser (synthesizer.h): a list of voices, each one
// oscillator with its own pitch sweep, envelope, vibrato and low-pass. Music is written as tracks,
// note sequences at a tempo, which reading expands into plain voices; a looping recipe lasts a
// whole number of beats and its tails wrap round to the start so the loop has no seam.
//
// The JSON form (every field but the voices/tracks optional; times in seconds, beats for tracks):
//   { "length": 0.4, "peak": 0.9, "seed": 7, "loop": false, "tempo": 120, "beats": 16,
//     "voices": [ { "wave": "square", "start": 0, "duration": 0.1, "freq": 660, "freqEnd": 990,
//                   "sweep": "exponential", "volume": 1,
//                   "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.05,
//                   "vibrato": { "rate": 6, "depth": 0.3, "delay": 0.1 },
//                   "lowpass": 3000, "lowpassEnd": 800,
//                   "partials": [ [1, 1], [2.76, 0.4] ],
//                   "breath": 0.3, "formants": [ [900, 150, 1], [2400, 300, 0.5] ],
//                   "tremolo": { "rate": 8, "depth": 0.5 } } ],
//     "tracks": [ { "wave": "triangle", "volume": 0.5, "start": 0, "octave": 0, "gate": 0.9, "bend": 1,
//                   "freq": 440, "notes": "C4 E4 G4:2 -:1 Bb3:0.5 x", ...the voice's sound fields } ] }
// A note is NAME[:BEATS] (one beat when left out): C4, F#3, Bb2, "-" for a rest, "x" for a hit at the
// track's own "freq" (drums). A track's "start" is in beats, "gate" is the part of its beats a
// note sounds, "bend" the ratio of its end frequency to its start (a falling kick drum is 0.5).
// "beats" fixes the length in beats. Vibrato depth is in semitones. A noise voice's freq is 0
// (a new value every sample) unless set. A voice speaks through "formants", band-pass resonators
// [centre Hz, bandwidth Hz, gain] summed in place of the raw wave (a vowel: two or three of them);
// "breath" is the part of the source that is noise (0..1), heard through the same formants;
// "tremolo" wobbles the level, its depth the part of the level it takes away at the bottom.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class SynthWave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

struct SynthPartial {
  double ratio = 1;  // of the voice's frequency
  double volume = 1;
};

struct SynthFormant {
  double freq = 1000;  // centre, Hz
  double bandwidth = 100;
  double gain = 1;
};

struct SynthVoice {
  SynthWave wave = SynthWave::SINE;
  double start = 0;     // seconds from the clip's start
  double duration = 0;  // held time; the release follows it
  double freq = 440;    // Hz; for noise, how often a new value is drawn (0: every sample)
  double freqEnd = 440;
  bool exponentialSweep = true;  // false: linear in Hz
  double volume = 1;
  // envelope: rises to 1 over attack, falls to sustain over decay, fades to 0 over release
  double attack = 0.005;
  double decay = 0;
  double sustain = 1;
  double release = 0.02;
  // vibrato
  double vibratoRate = 0;   // Hz; 0 for none
  double vibratoDepth = 0;  // semitones either way
  double vibratoDelay = 0;  // seconds before it starts
  // two-pole low-pass (12 dB an octave), its cutoff moving from lowpass to lowpassEnd over the voice; 0 for
  // none
  double lowpass = 0;
  double lowpassEnd = 0;
  std::vector<SynthPartial> partials;  // empty: the wave alone
  double breath = 0;                   // the part of the source that is noise
  std::vector<SynthFormant> formants;  // empty: the source unshaped
  double tremoloRate = 0;              // Hz; 0 for none
  double tremoloDepth = 0;             // 0..1
};

struct SynthRecipe {
  std::string name;
  std::vector<SynthVoice> voices;
  double length = 0;  // seconds; 0: until the last voice's release ends
  double peak = 0.9;  // the loudest sample after normalising, 0..1
  uint64_t seed = 1;  // noise
  bool loop = false;
  double tempo = 120;  // beats per minute, for tracks
};

// Caps that keep a mistyped recipe from asking for minutes of sound or millions of notes.
constexpr double kSynthMaxLength = 120;
constexpr size_t kSynthMaxVoices = 20000;

// Fills `out` from `json`. On failure returns false with `error` naming the recipe and the JSON
// path of the first fault ("sound recipe 'Sons/moeda': voices[1].wave: ..."); `out` is then
// unspecified. Unknown fields are faults too, so typos do not pass silently.
bool ReadSynthRecipe(const nlohmann::json& json, std::string_view recipeName, SynthRecipe& out,
                     std::string& error);

// "C4" → 261.63, "A4" → 440, "F#3", "Bb2"; false for anything else.
bool NoteFrequency(std::string_view note, double& hz);

}  // namespace engine
