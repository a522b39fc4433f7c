// Clips know their length; the library finds, generates once, caches, and reports a missing name once.

#include "engine/audio/audio_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Checks how a clip works out its length and how AudioLibrary keeps clips by name. Length comes
// from the samples, channels and rate, and falls back on the declared length when there are no
// samples. Find just looks a name up, while Resolve also asks the generator, keeps what it makes,
// and remembers a failure so that the name is asked for and logged once until a new generator is
// set. Add on a known name changes the clip in place, so pointers already handed out stay good.
TEST(AudioClipLength, ComesFromSamplesOrFromTheDeclaredLength) {
  struct Case {
    const char* what;
    AudioClip clip;
    double length;
  };
  AudioClip declaredButSampled("s", std::vector<float>(4410), 44100);
  declaredButSampled.declaredLength = 9;  // samples win: the declared length is for silent stand-ins
  // Length is samples / channels / rate: 44100 samples in stereo are 22050 frames, 0.5 s at 44100.
  // A rate or channel count of zero gives 0 instead of a division by zero, and a negative declared
  // length also reads as 0.
  const Case cases[] = {
      {"mono", AudioClip("m", std::vector<float>(22050), 44100, 1), 0.5},
      {"stereo counts frames, not samples", AudioClip("st", std::vector<float>(44100), 44100, 2), 0.5},
      {"other rate", AudioClip("r", std::vector<float>(11025), 22050, 1), 0.5},
      {"known only by length", AudioClip::Silent("q", 2.25), 2.25},
      {"negative declared length", AudioClip::Silent("n", -1), 0},
      {"empty", AudioClip(), 0},
      {"zero rate", AudioClip("z", std::vector<float>(100), 0, 1), 0},
      {"zero channels", AudioClip("c", std::vector<float>(100), 44100, 0), 0},
      {"samples win over declared length", declaredButSampled, 0.1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.clip.Length(), c.length) << c.what;
}

// The log is reached through static calls and outlives a test, so it is cleared before each one
// for the counts to start from nothing, and stderr output is switched back on afterwards.
class AudioLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearMemory();
  }
  void TearDown() override { Log::SetStderr(true); }

  // Compares whole lines, so "audio clip not found: " with nothing after it counts an empty name
  // and not every missing clip.
  int CountLines(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Log::Lines()) n += l == line ? 1 : 0;
    return n;
  }

  AudioLibrary library;
};

TEST_F(AudioLibraryTest, ReplacingAClipKeepsItsAddress) {
  library.Add(AudioClip::Silent("coin", 0.2));
  const AudioClip* first = library.Find("coin");
  ASSERT_NE(first, nullptr);
  library.Add(AudioClip::Silent("coin", 0.7));
  EXPECT_EQ(library.Find("coin"), first) << "voices hold clip pointers";
  // Read through the pointer taken before the second Add: the object it points to now holds the
  // new clip.
  EXPECT_DOUBLE_EQ(first->Length(), 0.7);
  EXPECT_EQ(library.Count(), 1u);

  library.Add(AudioClip::Silent("", 1));
  EXPECT_EQ(library.Count(), 1u);
  EXPECT_TRUE(Log::Contains("audio clip refused: it has no name"));
}

TEST_F(AudioLibraryTest, GeneratorIsAskedOncePerNameAndItsClipsAreKept) {
  std::vector<std::string> asked;
  // Keeps a list of the names asked for, which shows up any call the library should have spared.
  library.SetGenerator([&asked](std::string_view name, AudioClip& out) {
    asked.emplace_back(name);
    if (name != "beep") return false;
    EXPECT_EQ(out.name, "beep") << "the name arrives already set";
    out.name = "something else";  // the library files it under the name asked for anyway
    out.samples.assign(4410, 0.5f);
    return true;
  });

  EXPECT_EQ(library.Find("beep"), nullptr) << "Find never generates";
  const AudioClip* beep = library.Resolve("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->name, "beep");
  EXPECT_DOUBLE_EQ(beep->Length(), 0.1);
  EXPECT_EQ(library.Resolve("beep"), beep);
  EXPECT_EQ(library.Find("beep"), beep);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(library.Resolve("nope"), nullptr);
  EXPECT_EQ(library.Resolve(""), nullptr);
  // "beep" was resolved twice and "nope" three times, yet each was asked for once. The empty name
  // is absent, as it is turned away before the generator.
  EXPECT_EQ(asked, (std::vector<std::string>{"beep", "nope"}));
  EXPECT_EQ(CountLines("audio clip not found: nope"), 1);
  EXPECT_FALSE(Log::Contains("audio clip not found: beep"));
  EXPECT_EQ(CountLines("audio clip not found: "), 0) << "an unset clip is not a missing one";

  // A new generator gets a fresh chance at names the old one could not make.
  library.SetGenerator([](std::string_view, AudioClip& out) {
    out.declaredLength = 1;
    return true;
  });
  EXPECT_NE(library.Resolve("nope"), nullptr);
  // Still the one line from the earlier failure, since a name that is made logs nothing.
  EXPECT_EQ(CountLines("audio clip not found: nope"), 1);
}

TEST_F(AudioLibraryTest, MissingNameWithoutGeneratorIsLoggedOnceAndAddingItLater) {
  EXPECT_EQ(library.Resolve("jump"), nullptr);
  EXPECT_EQ(library.Resolve("jump"), nullptr);
  EXPECT_EQ(CountLines("audio clip not found: jump"), 1);
  // The miss that was remembered above must not hide a clip added under that name later.
  library.Add(AudioClip::Silent("jump", 0.3));
  EXPECT_NE(library.Resolve("jump"), nullptr);
}

}  // namespace
}  // namespace engine
