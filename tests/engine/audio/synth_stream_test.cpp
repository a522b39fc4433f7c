// A streamed synthesised clip reads, piece by piece, exactly the samples the whole clip holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/offline_mix.h"
#include "engine/audio/synth_recipe.h"
#include "engine/audio/synth_stream.h"
#include "engine/audio/synthesizer.h"
#include "tests/engine/audio/recipe_from_text.h"

namespace engine {
namespace {

// Holds SynthStream to Synthesize: both are built from the same parsed recipe and rate, and their
// samples must match bit for bit. ReadAll pulls a reader through pieces of a chosen size and
// SameBits compares the result with the whole clip. The later tests carry the comparison through
// RenderMix, then check which recipes and rates Make turns down with a null stream.
constexpr int kStreamRate = 22050;

SynthRecipe StreamRecipe(const char* text) { return testsupport::RecipeFromText(text); }

// Reads `count` samples in pieces of `piece`.
std::vector<float> ReadAll(ClipStream::Reader& reader, size_t count, size_t piece, bool loop) {
  // Prefilled with -2, which lies outside full scale, so a sample that Read leaves unwritten shows
  // up as a mismatch instead of passing as silence.
  std::vector<float> out(count, -2.0f);
  // The last piece is cut to what remains: 10 samples in pieces of 7 are read as 7, then 3. The
  // piece must be above zero, or the loop would not advance.
  for (size_t done = 0; done < count; done += std::min(piece, count - done))
    reader.Read(out.data() + done, std::min(piece, count - done), loop);
  return out;
}

// Bit for bit: the float sums must come out the same, not merely close.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // The sizes are compared first, so memcmp never runs past the shorter vector. Unlike ==, memcmp
  // tells 0.0 from -0.0.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(SynthStream, ReadsTheWholeClipsSamplesInAnyPieces) {
  struct Case {
    const char* what;
    const char* recipe;
  } const cases[] = {
      {"a sweep cut short by the length", R"({"length":0.25,"voices":[{"wave":"square","duration":1,
        "freq":300,"freqEnd":900}]})"},
      {"a loop whose last notes' tails wrap to the start, with vibrato, formants and breath",
       R"({"loop":true,"tempo":240,"peak":0.7,"tracks":[
         {"wave":"saw","notes":"C4 E4 G4 C5 -:2 A4:2","gate":1,"release":0.4,
          "vibrato":{"rate":6,"depth":0.3},"formants":[[700,120,1],[1200,200,0.6]],"breath":0.2},
         {"wave":"triangle","notes":"C3:4 F3:3 G3:1","release":0.3,"lowpass":2000,"lowpassEnd":400}]})"},
      {"noise, partials and tremolo on voices starting together, summed in their order",
       R"({"seed":9,"voices":[
         {"wave":"noise","duration":0.3,"freq":0,"lowpass":3000},
         {"wave":"sine","duration":0.3,"freq":220,"partials":[[1,1],[2.76,0.4],[5.4,0.2]]},
         {"wave":"square","duration":0.2,"freq":660,"freqEnd":330,"sweep":"linear",
          "tremolo":{"rate":8,"depth":0.5}},
         {"wave":"noise","start":0.1,"duration":0.05,"freq":900}]})"},
      {"a looping voice placed past the end sounds where the loop brings it",
       R"({"loop":true,"length":0.5,"voices":[{"duration":0.1},{"start":0.7,"duration":0.1,
         "release":0.05,"freq":880}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SynthRecipe recipe = StreamRecipe(c.recipe);
    const AudioClip whole = Synthesize(recipe, kStreamRate);
    const std::shared_ptr<const SynthStream> stream = SynthStream::Make(recipe, kStreamRate);
    // Make answers null for what it cannot stream, and the stream is dereferenced from here on, so
    // the test has to stop here.
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->Frames(), whole.samples.size());
    for (size_t piece : {size_t{1}, size_t{7}, SynthStream::kPiece, size_t{1500}, whole.samples.size()}) {
      SCOPED_TRACE(piece);
      // A fresh reader for each piece size starts at the first sample, whatever the previous size
      // consumed.
      std::unique_ptr<ClipStream::Reader> reader = stream->NewReader();
      EXPECT_TRUE(SameBits(ReadAll(*reader, whole.samples.size(), piece, false), whole.samples));
    }
    // Looping goes round to the same samples again; not looping, silence after the end; and a
    // rewound reader starts over.
    std::unique_ptr<ClipStream::Reader> reader = stream->NewReader();
    // Looping is an argument of Read, so this second round is expected even from recipes that do
    // not set loop themselves.
    std::vector<float> twice = whole.samples;
    twice.insert(twice.end(), whole.samples.begin(), whole.samples.end());
    EXPECT_TRUE(SameBits(ReadAll(*reader, twice.size(), 1000, true), twice));
    // The reader has just gone through two rounds; without the rewind the next read would not
    // begin at the first sample.
    reader->Rewind();
    std::vector<float> thenSilence = whole.samples;
    // The piece size of 777 makes one read straddle the end. A clip of 5513 samples ends inside
    // the eighth piece, which starts at 5439, so that piece holds both sound and silence.
    thenSilence.resize(whole.samples.size() + 500, 0.0f);
    EXPECT_TRUE(SameBits(ReadAll(*reader, thenSilence.size(), 777, false), thenSilence));
    EXPECT_LE(stream->MaxVoicesAtOnce(), recipe.voices.size());
  }
}

TEST(SynthStream, MixesOfflineAsItsWholeClipDoes) {
  const SynthRecipe recipe =
      StreamRecipe(R"({"loop":true,"length":0.3,"voices":[{"wave":"saw","duration":0.1},
    {"start":0.25,"duration":0.05,"release":0.1,"freq":660}]})");
  const AudioClip whole = Synthesize(recipe, kStreamRate);
  const AudioClip streamed = AudioClip::Streamed("loop", SynthStream::Make(recipe, kStreamRate));
  ASSERT_TRUE(streamed.stream);
  EXPECT_DOUBLE_EQ(streamed.Length(), whole.Length());
  std::vector<float> mixes[2];
  for (int i = 0; i < 2; ++i) {
    // Looped past its end, from a moment in, at another rate than its own.
    const MixVoice voices[] = {{i == 0 ? &whole : &streamed, 0.05, 0.8f, AudioBus::MUSIC, true}};
    // One second is rendered and the voice starts at 0.05 s, so the 0.3 s clip goes round a little
    // over three times.
    RenderMix(voices, AudioBusGains{}, 1, 44100, 44100, mixes[i]);
  }
  EXPECT_TRUE(SameBits(mixes[0], mixes[1]));
  // Two silent mixes would also match bit for bit, so the streamed one must be heard as well.
  EXPECT_GT(*std::max_element(mixes[1].begin(), mixes[1].end()), 0.3f);
}

TEST(SynthStream, LeavesToTheWholeClipWhatItCannotStream) {
  struct Case {
    const char* what;
    const char* recipe;
    int rate;
  } const cases[] = {
      {"a looping voice longer than the loop overlaps itself",
       R"({"loop":true,"length":0.2,"voices":[{"duration":0.5}]})", kStreamRate},
      {"no samples", R"({"length":0,"voices":[{"duration":0,"release":0}]})", kStreamRate},
      {"an unusable rate", R"({"voices":[{"duration":0.1}]})", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // StreamRecipe already expects each recipe to read without error, so the null stream must come
    // from Make and not from a failed parse.
    EXPECT_FALSE(SynthStream::Make(StreamRecipe(c.recipe), c.rate));
  }
}

}  // namespace
}  // namespace engine
