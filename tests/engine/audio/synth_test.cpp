// The synthesiser: recipes read from JSON with errors that point at the field, and clips whose
// length, pitch, sweep, envelope, noise and level follow the recipe.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/synth_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tests/engine/audio/recipe_from_text.h"

namespace engine {
namespace {

// Most tests here turn a short JSON recipe into a clip with Make, then measure the samples instead
// of comparing them with stored audio. Crossings stands for pitch or brightness, Rms for level,
// and ToneAmplitude for the strength of a single frequency. The windows are given in seconds and
// turned into sample indexes with the rate. The last two tests leave synthesis out and call the
// recipe reader and the note parser directly.
constexpr int kRate = 22050;

SynthRecipe Parse(const char* text) { return testsupport::RecipeFromText(text); }

AudioClip Make(const char* text, int rate = kRate) { return Synthesize(Parse(text), rate); }

// Sign changes in [from, to) seconds; twice the frequency per second for a plain periodic wave.
int Crossings(const AudioClip& clip, double from, double to) {
  // The casts drop the fraction: at 22050 Hz, 0.25 s becomes sample 5512.
  size_t a = static_cast<size_t>(from * clip.sampleRate), b = static_cast<size_t>(to * clip.sampleRate);
  int count = 0;
  // Starts at a + 1 so that the pair compared stays inside the window, and stops at the clip's end
  // if the window reaches further. Zero counts as positive, so a wave passing through an exact
  // zero sample is counted once and silence not at all.
  for (size_t i = a + 1; i < b && i < clip.samples.size(); ++i)
    if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++count;
  return count;
}

double Rms(const AudioClip& clip, double from, double to) {
  size_t a = static_cast<size_t>(from * clip.sampleRate), b = static_cast<size_t>(to * clip.sampleRate);
  double sum = 0;
  // Unlike Crossings, this loop does not stop at the clip's end, so callers must pass a window
  // that lies inside the clip. It must also span at least one sample, because the mean divides by
  // b - a.
  for (size_t i = a; i < b; ++i) sum += double(clip.samples[i]) * clip.samples[i];
  return std::sqrt(sum / double(b - a));
}

TEST(SynthLength, ComesFromTheRecipe) {
  struct Case {
    const char* what;
    const char* recipe;
    int rate;
    double seconds;
  } const cases[] = {
      {"explicit length cuts the tail", R"({"length":0.25,"voices":[{"duration":1}]})", kRate, 0.25},
      {"last start + duration + release",
       R"({"voices":[{"duration":0.1},{"start":0.3,"duration":0.2,"release":0.1}]})", kRate, 0.6},
      {"a loop of tracks lasts its beats",
       R"({"loop":true,"tempo":120,"tracks":[{"notes":"C4 D4 -:1 F4:1"}]})", kRate, 2.0},
      {"beats set the length over the notes", R"({"tempo":60,"beats":3,"tracks":[{"notes":"C4"}]})", kRate,
       3.0},
      {"another rate, same seconds", R"({"length":0.5,"voices":[{"duration":1}]})", 44100, 0.5},
      {"an unusable rate falls back to 44100", R"({"length":0.5,"voices":[{"duration":1}]})", 0, 0.5},
  };
  // In the second case the later voice decides: 0.3 + 0.2 + 0.1 = 0.6 s. In the third, four
  // one-beat steps at tempo 120 last 0.5 s each, 2 s in all, the rest included.
  for (const Case& c : cases) {
    AudioClip clip = Make(c.recipe, c.rate);
    // The clip has to report the rate it was really made at, so the case with rate 0 expects 44100
    // and 0.5 * 44100 = 22050 samples.
    int rate = c.rate == 0 ? 44100 : c.rate;
    EXPECT_EQ(clip.sampleRate, rate) << c.what;
    EXPECT_EQ(clip.channels, 1) << c.what;
    // Lengths round to the nearest sample: 0.25 s at 22050 Hz is 5512.5, which llround takes to
    // 5513 where a plain cast would give 5512.
    EXPECT_EQ(clip.samples.size(), static_cast<size_t>(std::llround(c.seconds * rate))) << c.what;
    // The name is the one RecipeFromText hands to ReadSynthRecipe.
    EXPECT_EQ(clip.name, "test") << c.what;
  }
}

TEST(SynthPitch, EachWaveCrossesZeroTwicePerCycle) {
  struct Case {
    const char* wave;
    double hz;
  } const cases[] = {{"sine", 440}, {"square", 220}, {"triangle", 330}, {"saw", 550}};
  for (const Case& c : cases) {
    // With no release the clip lasts exactly the one second that is counted.
    std::string text = std::string(R"({"voices":[{"wave":")") + c.wave + R"(","duration":1,"freq":)" +
                       std::to_string(c.hz) + R"(,"attack":0,"release":0}]})";
    AudioClip clip = Make(text.c_str());
    // A 440 Hz sine should give 880 sign changes. The margin of 3 leaves room for crossings that
    // fall on the window's edges.
    EXPECT_NEAR(Crossings(clip, 0, 1), 2 * c.hz, 3) << c.wave;
  }
  // note names in tracks land on their pitch, octave shifts included
  AudioClip a = Make(R"({"tempo":60,"tracks":[{"notes":"A4:2","gate":1,"attack":0,"release":0}]})");
  // At tempo 60 the two-beat note lasts 2 s, so the middle second lies well inside it. One octave
  // down, the same window should hold 440 crossings for 220 Hz.
  EXPECT_NEAR(Crossings(a, 0.5, 1.5), 880, 3);
  AudioClip lower = Make(R"({"tempo":60,"tracks":[{"notes":"A4:2","octave":-1,"gate":1,"attack":0}]})");
  EXPECT_NEAR(Crossings(lower, 0.5, 1.5), 440, 3);
}

TEST(SynthPitch, SweepsFollowTheirLaw) {
  // 200 → 2000 Hz over a second: the middle is the geometric mean for an exponential sweep, the
  // arithmetic one for a linear sweep
  struct Case {
    const char* sweep;
    double middleHz;
  } const cases[] = {{"exponential", std::sqrt(200.0 * 2000.0)}, {"linear", 1100}};
  for (const Case& c : cases) {
    std::string text = std::string(R"({"voices":[{"duration":1,"freq":200,"freqEnd":2000,"sweep":")") +
                       c.sweep + R"(","attack":0,"release":0}]})";
    AudioClip clip = Make(text.c_str());
    // Each window is 0.1 s long, so the three counts compare directly and must rise along with the
    // sweep.
    int start = Crossings(clip, 0, 0.1), middle = Crossings(clip, 0.45, 0.55),
        end = Crossings(clip, 0.9, 1.0);
    EXPECT_LT(start, middle) << c.sweep;
    EXPECT_LT(middle, end) << c.sweep;
    // Turns crossings back into Hz. The geometric mean is about 632 Hz, or some 126 crossings in
    // 0.1 s, while the linear sweep's 1100 Hz gives about 220; the 5% margin keeps the two laws
    // well apart.
    EXPECT_NEAR(middle / 0.1 / 2, c.middleHz, c.middleHz * 0.05) << c.sweep;
  }
}

// The amplitude of one frequency over [from, to) seconds, Hann-windowed (one bin of a DFT).
double ToneAmplitude(const std::vector<float>& samples, int rate, double hz, double from, double to) {
  const size_t a = static_cast<size_t>(from * rate), n = static_cast<size_t>((to - from) * rate);
  double re = 0, im = 0, windowSum = 0;
  for (size_t i = 0; i < n; ++i) {
    // The Hann window fades both ends to zero. Without it, a strong tone that does not fit a whole
    // number of cycles would leak into distant frequencies and hide the weak partials being looked
    // for.
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n));
    // The angle counts from the window's start and not the clip's. That only shifts the phase,
    // which hypot discards below.
    const double angle = 2 * std::numbers::pi * hz * double(i) / rate;
    re += w * samples[a + i] * std::cos(angle);
    im -= w * samples[a + i] * std::sin(angle);
    windowSum += w;
  }
  // A sine of amplitude A sums to A * windowSum / 2, so doubling and dividing by windowSum gives A
  // back.
  return 2 * std::hypot(re, im) / windowSum;
}

// The loudest partial folded back under `limitHz`, where the ear hears it most, in dB under the
// fundamental. (PolyBLEP leaves some just under Nyquist; the ear hardly hears those.)
double WorstFoldedPartialDb(const std::vector<float>& samples, int rate, double hz, bool oddOnly,
                            double limitHz) {
  const double nyquist = rate * 0.5;
  const double fundamental = ToneAmplitude(samples, rate, hz, 0.1, 0.4);
  double worst = 0;
  // At 44100 Hz and a 1760 Hz note this goes up to partial 501, at 881760 Hz.
  for (int k = 2; k * hz < 40 * nyquist; ++k) {
    // A square wave has odd partials only, so an even one has nothing to fold.
    if (oddOnly && k % 2 == 0) continue;
    if (k * hz < nyquist) continue;  // a true partial
    // Sampling repeats the spectrum at each multiple of the rate and mirrors it at Nyquist.
    // Partial 21 of 1760 Hz lies at 36960 Hz, above 22050, and so lands at 44100 - 36960 = 7140
    // Hz.
    double folded = std::fmod(k * hz, double(rate));
    if (folded > nyquist) folded = rate - folded;
    if (folded > limitHz) continue;
    // remainder gives the signed distance to the nearest multiple of hz. 7140 Hz is 100 Hz from
    // the true partial at 7040 and gets measured; one within 40 Hz would pick up the true
    // partial's own level.
    if (std::abs(std::remainder(folded, hz)) < 40) continue;  // lands on a true partial
    worst = std::max(worst, ToneAmplitude(samples, rate, folded, 0.1, 0.4));
  }
  // The tiny floor keeps log10 away from zero when no folded partial was found.
  return 20 * std::log10(std::max(worst, 1e-12) / fundamental);
}

TEST(SynthWaves, HighSquareAndSawNotesFoldNoPartialsBackOffKey) {
  // A6 at the game's rate: its partials above Nyquist would fold to frequencies between its own
  constexpr double kHz = 1760, kLimitHz = 8000, kFloorDb = -45;
  constexpr int kGameRate = 44100;
  struct Case {
    const char* wave;
    bool oddOnly;
    // The lambdas capture nothing, so they convert to plain function pointers. They expect a phase
    // in [0, 1), counted in cycles.
    double (*naive)(double phase);
  } const cases[] = {
      {"square", true, [](double p) { return p < 0.5 ? 1.0 : -1.0; }},
      {"saw", false, [](double p) { return p < 0.5 ? 2 * p : 2 * p - 2; }},
  };
  for (const Case& c : cases) {
    std::string text = std::string(R"({"voices":[{"wave":")") + c.wave +
                       R"(","duration":0.5,"freq":1760,"attack":0,"release":0}]})";
    AudioClip clip = Make(text.c_str(), kGameRate);
    double banded = WorstFoldedPartialDb(clip.samples, kGameRate, kHz, c.oddOnly, kLimitHz);
    // the same wave drawn naively has them well above the floor: the measure sees the fault
    std::vector<float> naive(clip.samples.size());
    for (size_t i = 0; i < naive.size(); ++i) {
      double phase = kHz * double(i) / kGameRate;
      // Subtracting the floor leaves the fraction of the current cycle, the range the naive shapes
      // are written for.
      naive[i] = static_cast<float>(c.naive(phase - std::floor(phase)));
    }
    // Both results are relative to the wave's own fundamental, so it does not matter that the clip
    // is levelled to its peak and the naive wave is not.
    double drawn = WorstFoldedPartialDb(naive, kGameRate, kHz, c.oddOnly, kLimitHz);
    EXPECT_LT(banded, kFloorDb) << c.wave << ": folded partials at " << banded << " dB";
    // Guards the measure itself: if it could not see folding, the check above would pass for any
    // wave. Partial 21 of a naive square has 1/21 of the fundamental's amplitude, about -26 dB,
    // well over the -35 dB asked for here.
    EXPECT_GT(drawn, kFloorDb + 10) << c.wave << ": the naive wave's at " << drawn << " dB";
  }
}

TEST(SynthEnvelope, ShapesTheStartTheSustainAndTheEnd) {
  AudioClip clip = Make(R"({"voices":[{"duration":1,"freq":1000,
      "attack":0.2,"decay":0.2,"sustain":0.5,"release":0.3}]})");
  // One second of duration plus 0.3 s of release. The last Rms window reaches to 1.3 s, so a
  // shorter clip must stop the test here.
  ASSERT_EQ(clip.samples.size(), static_cast<size_t>(1.3 * kRate));
  // Every other level is taken as a share of this one, which cancels the scaling to the recipe's
  // peak. At 1000 Hz each 0.02 s window holds 20 cycles, enough for Rms to follow the envelope and
  // not the wave.
  const double full = Rms(clip, 0.19, 0.21);  // the top of the attack
  EXPECT_LT(Rms(clip, 0, 0.02), full * 0.15) << "the attack starts from silence";
  EXPECT_NEAR(Rms(clip, 0.09, 0.11), full * 0.5, full * 0.06) << "halfway up the attack";
  EXPECT_NEAR(Rms(clip, 0.6, 0.9), full * 0.5, full * 0.04) << "the sustain level";
  // The release runs from 1.0 to 1.3 s and starts at the sustain level, so at 1.15 s half of 0.5
  // is left: 0.25.
  EXPECT_NEAR(Rms(clip, 1.14, 1.16), full * 0.25, full * 0.05) << "halfway down the release";
  EXPECT_LT(Rms(clip, 1.28, 1.3), full * 0.05) << "the release ends in silence";
}

TEST(SynthEnvelope, LoopTailsWrapToTheStart) {
  // a note in the last beat whose release outlasts the loop must sound at the loop's start
  AudioClip wrapped =
      Make(R"({"loop":true,"tempo":60,"tracks":[{"notes":"-:3 A4:1","gate":1,"release":0.5}]})");
  // Without loop the release would lengthen the clip; setting beats to 4 holds it at the same 4 s,
  // so only the wrapping differs.
  AudioClip cut =
      Make(R"({"loop":false,"beats":4,"tempo":60,"tracks":[{"notes":"-:3 A4:1","gate":1,"release":0.5}]})");
  ASSERT_EQ(wrapped.samples.size(), cut.samples.size());
  EXPECT_GT(Rms(wrapped, 0, 0.2), 0.05);
  // Exactly zero: the first three beats are a rest, and nothing may be mixed into them.
  EXPECT_EQ(Rms(cut, 0, 0.2), 0);
}

TEST(SynthNoise, RepeatsWithTheSameSeedAndLeavesGameplayAlone) {
  const char* recipe =
      R"({"seed":5,"voices":[{"wave":"noise","duration":0.2},{"wave":"noise","duration":0.2}]})";
  Random::Seed(1);
  AudioClip first = Make(recipe);
  const uint32_t gameplayAfter = Random::NextU32();
  // A different gameplay seed before the second run: if the noise drew on Random, the two clips
  // would differ.
  Random::Seed(99);
  AudioClip again = Make(recipe);
  // Seeded as at the start but with no synthesis in between, the first draw must equal the one
  // taken after Make.
  Random::Seed(1);
  EXPECT_EQ(Random::NextU32(), gameplayAfter) << "synthesising must not draw from the gameplay stream";
  EXPECT_EQ(first.samples, again.samples);

  AudioClip other =
      Make(R"({"seed":6,"voices":[{"wave":"noise","duration":0.2},{"wave":"noise","duration":0.2}]})");
  EXPECT_NE(first.samples, other.samples);
  // two noise voices are not the same noise, or they would just add up to one louder voice
  AudioClip one = Make(R"({"seed":5,"voices":[{"wave":"noise","duration":0.2}]})");
  // Clips are levelled to a peak, so the same noise added twice would come out with the Rms of one
  // voice. Two different noises seldom peak together, so after levelling their sum has a lower
  // Rms.
  EXPECT_LT(Rms(first, 0.05, 0.15), Rms(one, 0.05, 0.15) * 0.95);
}

TEST(SynthFilter, LowPassDullsNoise) {
  AudioClip bright = Make(R"({"voices":[{"wave":"noise","duration":0.5}]})");
  AudioClip dull = Make(R"({"voices":[{"wave":"noise","duration":0.5,"lowpass":300}]})");
  // Sign changes serve as the measure of brightness: with the highs gone, the noise swings slowly
  // and crosses zero less often.
  EXPECT_LT(Crossings(dull, 0, 0.5), Crossings(bright, 0, 0.5) / 5);
  AudioClip held = Make(R"({"voices":[{"wave":"noise","duration":0.5,"freq":500}]})");
  // Half a second at 500 Hz has room for 250 held values, and so for about that many sign changes;
  // ten are spare.
  EXPECT_LT(Crossings(held, 0, 0.5), 500 * 0.5 + 10) << "noise at 500 Hz changes at most 500 times a second";
}

TEST(SynthVoiceShaping, FormantsBreathAndTremolo) {
  // a formant passes the partials near its centre and dims those far from it
  struct Case {
    double hz;
    bool passes;
  } const cases[] = {{1000, true}, {950, true}, {3000, false}, {300, false}};
  for (const Case& c : cases) {
    // a plain 1000 Hz sine follows the shaped voice: the level the formant is measured against
    std::string text = R"({"voices":[{"duration":0.5,"attack":0,"freq":)" + std::to_string(c.hz) +
                       R"(,"formants":[[1000,100,1]]},{"start":0.6,"duration":0.5,"freq":1000}]})";
    AudioClip clip = Make(text.c_str());
    // The first window lies inside the shaped voice, which starts at 0, and the second inside the
    // reference, which starts at 0.6 s. Both keep clear of the starts and ends of the notes.
    double ratio = Rms(clip, 0.2, 0.4) / Rms(clip, 0.8, 1.0);
    if (c.passes)
      EXPECT_GT(ratio, 0.5) << c.hz;
    else
      EXPECT_LT(ratio, 0.1) << c.hz;
  }
  // breath: a sine with half its source noise crosses zero far more often
  AudioClip clear = Make(R"({"voices":[{"duration":0.5,"freq":300}]})");
  AudioClip breathy = Make(R"({"voices":[{"duration":0.5,"freq":300,"breath":0.5}]})");
  // The clear tone crosses zero about 300 times in half a second, so the breathy one must pass
  // about 1200.
  EXPECT_GT(Crossings(breathy, 0, 0.5), Crossings(clear, 0, 0.5) * 4);
  // tremolo: the level at its bottom is what the depth leaves
  AudioClip wobbling =
      Make(R"({"voices":[{"duration":1,"freq":2000,"attack":0,"tremolo":{"rate":2,"depth":0.6}}]})");
  // At 2 Hz one wobble lasts 0.5 s, with its bottom at 0.25 s and its top at 0.5 s. A depth of 0.6
  // leaves 1 - 0.6 = 0.4 of the level at the bottom.
  EXPECT_NEAR(Rms(wobbling, 0.24, 0.26) / Rms(wobbling, 0.49, 0.51), 0.4, 0.05);
}

TEST(SynthLevel, PeaksAtTheTargetWithoutClipping) {
  struct Case {
    const char* what;
    const char* recipe;
    float peak;
  } const cases[] = {
      {"quiet voice raised", R"({"peak":0.9,"voices":[{"duration":0.2,"volume":0.01}]})", 0.9f},
      {"loud overlapping voices lowered",
       R"({"peak":0.5,"voices":[{"duration":0.2,"volume":8,"wave":"square"},{"duration":0.2,"volume":8,"wave":"square"}]})",
       0.5f},
      {"full scale",
       R"({"peak":1,"voices":[{"duration":0.2,"wave":"saw","volume":3,"partials":[[1,1],[2,1],[3,1]]}]})",
       1.0f},
  };
  for (const Case& c : cases) {
    AudioClip clip = Make(c.recipe);
    float loudest = 0;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    EXPECT_NEAR(loudest, c.peak, 1e-5) << c.what;
    // The check above would accept a peak slightly over the target; this one allows no overshoot,
    // so a peak of 1 stays within full scale.
    EXPECT_LE(loudest, c.peak) << c.what;
  }
  AudioClip silent = Make(R"({"voices":[{"duration":0.2,"volume":0}]})");
  // A silent clip has no loudest sample to scale by, and dividing the target by zero would spoil
  // every sample. ASSERT stops at the first bad one instead of reporting thousands.
  for (float s : silent.samples) ASSERT_EQ(s, 0.0f) << "silence stays silence, not NaN";
}

TEST(SynthRecipeErrors, NameTheRecipeAndTheField) {
  struct Case {
    const char* recipe;
    // Each text is the field's path and the start of the message, with list indexes counted from
    // 0. For the last two cases, a beat at tempo 20 lasts 3 s: the second note would end at 303 s
    // and the 1000 beats at 3000 s.
    const char* error;
  } const cases[] = {
      {R"([1,2])", "(top): expected an object"},
      {R"({})", "voices: a recipe needs at least one voice or track"},
      {R"({"voices":{}})", "voices: expected a list"},
      {R"({"lenght":1,"voices":[{"duration":1}]})", "lenght: unknown field"},
      {R"({"voices":[{"duration":1},{"wave":"sqare","duration":1}]})",
       "voices[1].wave: unknown waveform \"sqare\""},
      {R"({"voices":[{"freq":440}]})", "voices[0].duration: missing"},
      {R"({"voices":[{"duration":"long"}]})", "voices[0].duration: expected a number"},
      {R"({"voices":[{"duration":1,"freq":-5}]})", "voices[0].freq: -5 is out of range"},
      {R"({"voices":[{"duration":1,"freq":0}]})", "voices[0].freq: must be above 0"},
      {R"({"voices":[{"duration":1,"freqEnd":0}]})", "voices[0].freqEnd: an exponential sweep cannot reach"},
      {R"({"voices":[{"duration":1,"sustain":2}]})", "voices[0].sustain: 2 is out of range"},
      {R"({"voices":[{"duration":1,"vibrato":{"rate":5,"deep":1}}]})",
       "voices[0].vibrato.deep: unknown field"},
      {R"({"voices":[{"duration":1,"partials":[[1,1],[0,1]]}]})", "voices[0].partials[1]: ratio must be"},
      {R"({"voices":[{"duration":1,"sweep":"log"}]})", "voices[0].sweep: expected"},
      {R"({"voices":[{"duration":1,"formants":[[1000,100]]}]})", "voices[0].formants[0]: expected [Hz"},
      {R"({"voices":[{"duration":1,"formants":[[5,100,1]]}]})", "voices[0].formants[0]: Hz must be"},
      {R"({"voices":[{"duration":1,"breath":2}]})", "voices[0].breath: 2 is out of range"},
      {R"({"voices":[{"duration":1,"tremolo":{"rate":5,"deep":1}}]})",
       "voices[0].tremolo.deep: unknown field"},
      {R"({"voices":[{"duration":500}]})", "voices[0].duration: 500 is out of range"},
      {R"({"loop":"yes","voices":[{"duration":1}]})", "loop: expected true or false"},
      {R"({"tracks":[{"wave":"sine"}]})", "tracks[0].notes: missing"},
      {R"({"tracks":[{"notes":"C4 H4"}]})", "tracks[0].notes[1] \"H4\": not a note"},
      {R"({"tracks":[{"notes":"C4:0"}]})", "tracks[0].notes[0] \"C4:0\": the beats after ':'"},
      {R"({"tracks":[{"notes":"C4:two"}]})", "tracks[0].notes[0] \"C4:two\": the beats after ':'"},
      {R"({"tempo":20,"tracks":[{"notes":"C4 C4:100"}]})",
       "tracks[0].notes[1] \"C4:100\": the note ends after"},
      {R"({"tempo":20,"beats":1000,"tracks":[{"notes":"C4"}]})", "beats: the loop lasts longer than the cap"},
  };
  for (const Case& c : cases) {
    SynthRecipe recipe;
    std::string error;
    // Calls the reader directly, because RecipeFromText would fail the test on any recipe that
    // does not read. The texts must still be valid JSON, since parse throws on a syntax error
    // before the reader is reached.
    EXPECT_FALSE(ReadSynthRecipe(nlohmann::json::parse(c.recipe), "Sons/x", recipe, error)) << c.recipe;
    // rfind with position 0 can only match at the very start, so this checks the prefix that names
    // the recipe.
    EXPECT_EQ(error.rfind("sound recipe 'Sons/x': ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.recipe << "\n  gave: " << error;
  }
}

TEST(SynthNotes, NamesGiveEqualTemperedPitches) {
  struct Case {
    const char* note;
    double hz;
  } const cases[] = {{"A4", 440}, {"C4", 261.6256}, {"F#3", 184.9972}, {"Bb2", 116.5409},
                     {"a5", 880}, {"C0", 16.3516},  {"B-1", 15.4339}};
  for (const Case& c : cases) {
    double hz = 0;
    EXPECT_TRUE(NoteFrequency(c.note, hz)) << c.note;
    EXPECT_NEAR(hz, c.hz, 0.001) << c.note;
  }
  // A name needs a letter from A to G and an octave, with nothing left over, so "A", "A#" and
  // "A44" all fail. "-" is a rest in a track's notes but has no pitch here.
  for (const char* bad : {"", "A", "H4", "A#", "A44", "Ax4", "-", "x"}) {
    double hz = 0;
    EXPECT_FALSE(NoteFrequency(bad, hz)) << bad;
  }
}

}  // namespace
}  // namespace engine
