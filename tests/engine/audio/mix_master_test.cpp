// The master stage and the loudness meter the mix is judged by: the limiter never lets a sample
// past full scale and leaves quiet material alone; the meter reads a known tone as the standard
// says it should.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"
#include "engine/audio/offline_mix.h"
#include "engine/audio/soft_limiter.h"

namespace engine {
namespace {

std::vector<float> MixTone(double hz, float amplitude, double seconds, int rate) {
  std::vector<float> out(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] =
        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return out;
}

float PeakOf(const std::vector<float>& v) {
  float p = 0;
  for (float s : v) p = std::max(p, std::fabs(s));
  return p;
}

TEST(SoftLimiter, NoSampleGoesPastFullScaleAndQuietOnesPassUntouched) {
  struct Case {
    const char* name;
    float amplitude;
    bool untouched;
  };
  const Case cases[] = {{"quiet", 0.5f, true},
                        {"just under the knee", 0.79f, true},
                        {"hot", 1.4f, false},
                        {"far over", 8.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> in = MixTone(220, c.amplitude, 0.5, 44100);
    std::vector<float> out = in;
    SoftLimiterState state;
    SoftLimit(out.data(), out.size(), 1, 44100, state);
    EXPECT_LE(PeakOf(out), 1.0f);
    if (c.untouched) {
      EXPECT_EQ(out, in);
    } else {
      EXPECT_GT(PeakOf(out), 0.8f) << "limited, not muted";
    }
  }
  std::vector<float> broken = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), 0.5f, -0.5f};
  SoftLimiterState state;
  SoftLimit(broken.data(), 2, 2, 44100, state);
  EXPECT_EQ(broken[0], 0.0f);
  EXPECT_EQ(broken[1], 0.0f);
  EXPECT_LE(PeakOf(broken), 1.0f);
}

TEST(OfflineMix, BusGainsMasterVolumeAndStartTimesShapeTheSum) {
  AudioClip one("one", std::vector<float>(100, 0.5f));
  const MixVoice voices[] = {{&one, 0, 1, AudioBus::MUSIC, false},
                             {&one, 50.0 / 44100, 1, AudioBus::EFFECTS, false}};
  AudioBusGains buses;
  buses.gain[static_cast<int>(AudioBus::MUSIC)] = 0.25f;
  buses.gain[static_cast<int>(AudioBus::EFFECTS)] = 0.5f;
  std::vector<float> out;
  RenderMix(voices, buses, 0.5f, 44100, 200, out);
  EXPECT_FLOAT_EQ(out[10], 0.5f * 0.25f * 0.5f);           // music alone
  EXPECT_FLOAT_EQ(out[60], 0.5f * (0.25f + 0.5f) * 0.5f);  // both
  EXPECT_FLOAT_EQ(out[120], 0.5f * 0.5f * 0.5f);           // the effect's tail
  EXPECT_EQ(out[180], 0.0f);                               // both over
}

TEST(Loudness, AFullScaleToneReadsAsTheStandardSays) {
  // A 997 Hz sine at full scale in one channel is -3.01 LUFS at any rate; K-weighting lifts
  // highs and cuts the deep lows.
  for (int rate : {44100, 48000, 22050}) {
    SCOPED_TRACE(rate);
    const std::vector<float> tone = MixTone(997, 1, 4, rate);
    EXPECT_NEAR(IntegratedLoudnessMono(tone.data(), tone.size(), rate), -3.01, 0.05);
    EXPECT_NEAR(MaxShortTermLoudnessMono(tone.data(), tone.size(), rate), -3.01, 0.05);
    const std::vector<float> high = MixTone(4000, 1, 1, rate);
    EXPECT_GT(IntegratedLoudnessMono(high.data(), high.size(), rate), -3.01 + 2.5);
    const std::vector<float> low = MixTone(20, 1, 4, rate);
    EXPECT_LT(IntegratedLoudnessMono(low.data(), low.size(), rate), -3.01 - 8);
  }
  // Half the amplitude is 6 dB quieter; a short burst is measured over its own length.
  const std::vector<float> half = MixTone(997, 0.5f, 0.3, 48000);
  EXPECT_NEAR(MaxShortTermLoudnessMono(half.data(), half.size(), 48000), -3.01 - 6.02, 0.1);
  std::vector<float> quietThenLoud = MixTone(997, 0.1f, 6, 48000);
  for (size_t i = 3 * 48000; i < quietThenLoud.size(); ++i) quietThenLoud[i] *= 10;
  EXPECT_NEAR(MaxShortTermLoudnessMono(quietThenLoud.data(), quietThenLoud.size(), 48000), -3.01, 0.1);
  const std::vector<float> silence(1000, 0.0f);
  EXPECT_TRUE(std::isinf(MaxShortTermLoudnessMono(silence.data(), silence.size(), 48000)));
}

}  // namespace
}  // namespace engine
