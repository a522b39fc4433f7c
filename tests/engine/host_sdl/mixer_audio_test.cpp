// Sound through SDL2_mixer, heard through SDL's disk driver: the device writes what it mixes to a
// file of raw samples, which the tests read back.

#if PAWBOLT_MIXER

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth_recipe.h"
#include "engine/audio/synth_stream.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/sdl/mixer_audio_backend.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/render/camera.h"
#include "support/test_support.h"
#include "tests/engine/audio/recipe_from_text.h"

namespace {

engine::AudioClip Sine(const char* name, double seconds, double freq = 440, int rate = 22050) {
  std::vector<float> pcm(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = 0.8f * static_cast<float>(std::sin(2 * M_PI * freq * static_cast<double>(i) / rate));
  return engine::AudioClip(name, std::move(pcm), rate);
}

void UseDiskDevice(const std::string& file) {
  // Overwrites what another test of this program may have set for its own run.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

// The loudest sample the device wrote, 0..1.
float PeakOf(const std::string& bytes, SDL_AudioFormat format) {
  float peak = 0;
  if (format == AUDIO_F32SYS) {
    for (size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
      float v = 0;
      std::memcpy(&v, bytes.data() + i, sizeof v);
      peak = std::max(peak, std::fabs(v));
    }
  } else {
    for (size_t i = 0; i + sizeof(int16_t) <= bytes.size(); i += sizeof(int16_t)) {
      int16_t v = 0;
      std::memcpy(&v, bytes.data() + i, sizeof v);
      peak = std::max(peak, std::fabs(v / 32768.0f));
    }
  }
  return peak;
}

// Runs `play` on a real backend writing to a file, lets the device mix for a moment, closes it
// and returns what the device wrote, in `format`.
std::string BytesOfRun(const std::function<void(engine::MixerAudioBackend&)>& play, SDL_AudioFormat& format) {
  testsupport::TempDir dir;
  const std::string file = dir.File("out.raw");
  UseDiskDevice(file);
  std::string error;
  std::unique_ptr<engine::MixerAudioBackend> backend = engine::MixerAudioBackend::Open(8, error);
  EXPECT_TRUE(backend) << error;
  if (!backend) return {};
  format = backend->Format();
  play(*backend);
  SDL_Delay(400);
  backend.reset();  // closes the device and its file
  const std::string bytes = testsupport::ReadFile(file);
  EXPECT_GT(bytes.size(), 1000u) << "the disk device wrote nothing";
  return bytes;
}

// The same, for the file's peak.
float PeakOfRun(const std::function<void(engine::MixerAudioBackend&)>& play) {
  SDL_AudioFormat format = 0;
  const std::string bytes = BytesOfRun(play, format);
  return bytes.empty() ? -1 : PeakOf(bytes, format);
}

TEST(MixerAudioTest, WhatPlaysReachesTheDeviceAtItsVolume) {
  const engine::AudioClip tone = Sine("tone", 0.2);
  struct Case {
    const char* name;
    float voiceVolume, globalVolume;
    bool heard;
  };
  const Case cases[] = {
      {"full", 1, 1, true},
      {"voice muted", 0, 1, false},
      {"global muted", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float peak = PeakOfRun([&](engine::MixerAudioBackend& b) {
      b.SetGlobalVolume(c.globalVolume);
      b.Play(3, tone, c.voiceVolume, 1, false);
    });
    if (c.heard)
      EXPECT_GT(peak, 0.3f);
    else
      EXPECT_LT(peak, 0.01f);
  }
}

TEST(MixerAudioTest, VoicesSummingPastFullScaleComeOutLimitedUnderIt) {
  // A level rather than a tone, so voices started a block apart still add up.
  const engine::AudioClip tone("level", std::vector<float>(22050 / 5, 0.8f), 22050);
  struct Case {
    const char* name;
    int voices;
    float globalVolume, low, high;
  };
  const Case cases[] = {
      {"two at full", 2, 1, 0.85f, 0.99999f},            // 1.6 summed: the limiter, not a clamp
      {"the master halves one", 1, 0.5f, 0.38f, 0.42f},  // 0.8 × 0.5, under the knee
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float peak = PeakOfRun([&](engine::MixerAudioBackend& b) {
      b.SetGlobalVolume(c.globalVolume);
      for (int v = 0; v < c.voices; ++v) b.Play(v, tone, 1, 1, false);
    });
    EXPECT_GT(peak, c.low);
    EXPECT_LT(peak, c.high);
  }
}

TEST(MixerAudioTest, OverlappingVoicesAndPitchesShareConversions) {
  const engine::AudioClip tone = Sine("tone", 0.1);
  const engine::AudioClip empty = engine::AudioClip::Silent("timed only", 0.1);
  size_t chunks = 0;
  const float peak = PeakOfRun([&](engine::MixerAudioBackend& b) {
    b.Play(0, tone, 0.5f, 1, false);
    b.Play(1, tone, 0.5f, 1, false);        // the same conversion again
    b.Play(2, tone, 0.5f, 1.5f, false);     // a pitch of its own
    b.Play(3, tone, 0.5f, 1.5001f, false);  // near enough to share it
    b.Play(4, empty, 1, 1, false);          // nothing to convert: silence
    b.Play(99, tone, 1, 1, false);          // no such voice: ignored
    chunks = b.CachedChunks();
  });
  EXPECT_EQ(chunks, 2u);
  EXPECT_GT(peak, 0.3f);  // overlapping voices add up on their own channels
}

TEST(MixerAudioTest, AClipInTheMixersFormatPlaysFromItsOwnSamples) {
  // Made once the device's rate is known; it must outlive the run, which reads it in place.
  engine::AudioClip level;
  size_t chunks = 0, afterReplacing = 0;
  const float peak = PeakOfRun([&](engine::MixerAudioBackend& b) {
    level = engine::AudioClip("level", std::vector<float>(static_cast<size_t>(b.Rate()) / 5, 0.4f), b.Rate());
    b.Play(0, level, 1, 1, false);
    // The same chunk. Silent, for the device may mix before the stops below and the two would add up.
    b.Play(1, level, 0, 1, false);
    chunks = b.CachedChunks();
    b.Stop(0);
    b.Stop(1);
    // New samples at the same clip's address are a new chunk, not the old one's.
    level = engine::AudioClip("level", std::vector<float>(static_cast<size_t>(b.Rate()) / 5, 0.4f), b.Rate());
    b.Play(0, level, 1, 1, false);
    afterReplacing = b.CachedChunks();
  });
  EXPECT_EQ(chunks, 1u);
  EXPECT_EQ(afterReplacing, 2u);
  EXPECT_GT(peak, 0.38f);  // as loud as a converted copy: the level, under the limiter's knee
  EXPECT_LT(peak, 0.42f);
}

// A short loop whose last note rings on past its end, made at the device's rate.
engine::SynthRecipe StreamedLoop() {
  return testsupport::RecipeFromText(R"({"loop":true,"length":0.12,"peak":0.5,"voices":[
    {"wave":"saw","duration":0.03,"freq":523,"lowpass":3000},
    {"wave":"saw","start":0.04,"duration":0.03,"freq":659,"lowpass":3000},
    {"wave":"saw","start":0.08,"duration":0.03,"release":0.05,"freq":784,"lowpass":3000}]})");
}

TEST(MixerAudioTest, AStreamedClipComesOutAsItsWholeClipDoes) {
  struct Case {
    const char* what;
    bool streamed;
    float pitch;
  } const cases[] = {
      {"whole", false, 1}, {"streamed", true, 1}, {"streamed, pitched: read whole", true, 1.5f}};
  std::string heard[3];
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    engine::AudioClip clip;
    size_t chunks = 99;
    SDL_AudioFormat format = 0;
    heard[i] = BytesOfRun(
        [&](engine::MixerAudioBackend& b) {
          // Laps the loop a few times within the run, so its wrapped tails come round again.
          clip = cases[i].streamed ? engine::AudioClip::Streamed(
                                         "loop", engine::SynthStream::Make(StreamedLoop(), b.Rate()))
                                   : engine::Synthesize(StreamedLoop(), b.Rate());
          b.Play(2, clip, 1, cases[i].pitch, true);
          chunks = b.CachedChunks();
        },
        format);
    EXPECT_EQ(chunks, cases[i].pitch == 1 ? (cases[i].streamed ? 0u : 1u) : 1u);
    EXPECT_GT(PeakOf(heard[i], format), 0.3f);
    // From its first sound on; the device may have started a block sooner or later.
    const size_t first = heard[i].find_first_not_of('\0');
    heard[i] = first == std::string::npos ? std::string() : heard[i].substr(first - first % 4);
  }
  const size_t common = std::min(heard[0].size(), heard[1].size()) / 2;
  ASSERT_GT(common, 10000u);
  EXPECT_TRUE(heard[0].compare(0, common, heard[1], 0, common) == 0)
      << "the stream differs from the whole clip";
  EXPECT_FALSE(heard[2].compare(0, common, heard[1], 0, common) == 0) << "the pitch was not heard";
}

TEST(MixerAudioTest, InstallingRestartsWhatTheSceneAlreadyPlays) {
  testsupport::TempDir dir;
  const std::string file = dir.File("out.raw");
  UseDiskDevice(file);
  SDL_AudioFormat format = 0;
  {
    engine::World world;
    world.AddSystem<engine::AudioLibrary>().Add(Sine("music", 1.0));
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(8);
    auto* source = world.CreateNode("Music")->AddComponent<engine::AudioSource>();
    source->clip = "music";
    source->loop = true;
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    ASSERT_TRUE(engine::InstallMixerAudio(world));
    ASSERT_TRUE(audio.Backend().IsDevice());
    EXPECT_TRUE(source->IsPlaying());
    format = static_cast<engine::MixerAudioBackend&>(audio.Backend()).Format();
    for (int i = 0; i < 10; ++i) {
      world.Step(0.04f, 0.04 * (i + 1));
      SDL_Delay(40);
    }
  }  // the world closes the device
  EXPECT_GT(PeakOf(testsupport::ReadFile(file), format), 0.3f);
}

// Headless frames take next to no real time; the device needs some to mix the tone into its file.
class RealTimePace : public engine::Component {
  ENGINE_COMPONENT(RealTimePace)
 public:
  void Update() override { SDL_Delay(5); }
};
ENGINE_REGISTER_COMPONENT(RealTimePace)

// A looping tone that starts with the scene.
void BuildSoundScene(engine::World& world) {
  world.CreateNode("Pace")->AddComponent<RealTimePace>();
  world.GetSystem<engine::AudioLibrary>()->Add(Sine("hum", 1.0));
  world.CreateNode("Camera")->AddComponent<engine::Camera>();
  auto* source = world.CreateNode("Hum")->AddComponent<engine::AudioSource>();
  source->clip = "hum";
  source->loop = true;
  source->playOnAwake = true;
}
[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("SdlSoundScene", BuildSoundScene), true);

TEST(MixerAudioTest, HeadlessGlRunSoundsThroughTheDevice) {
  testsupport::TempDir dir;
  const std::string file = dir.File("out.raw");
  UseDiskDevice(file);
  testsupport::WriteFile(dir.File("script.txt"), "frames 60\nquit\n");
  engine::HostOptions options;
  options.dataDir = dir.Path();
  options.assetsDir = dir.Path();
  options.scene = "SdlSoundScene";
  options.script = dir.File("script.txt");
  engine::WindowOptions window;
  window.headlessGl = true;
  engine::Log::ClearMemory();
  // The headless run hands standard output to its answers and sends the rest to stderr; this
  // program's own output comes back afterwards.
  std::fflush(stdout);
  const int savedStdout = dup(STDOUT_FILENO);
  const int code = engine::SdlHost::Main(options, window);
  std::fflush(stdout);
  dup2(savedStdout, STDOUT_FILENO);
  close(savedStdout);
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(engine::Log::Contains("audio: disk driver"));
  const std::string bytes = testsupport::ReadFile(file);
  EXPECT_GT(bytes.size(), 1000u) << "the disk device wrote nothing";
  // The install line says which sample format the device took.
  const SDL_AudioFormat format = engine::Log::Contains("channels, float") ? AUDIO_F32SYS : AUDIO_S16SYS;
  EXPECT_GT(PeakOf(bytes, format), 0.3f);
}

TEST(MixerAudioTest, NoDeviceLeavesTheNullBackendWithOneLine) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  std::string error;
  EXPECT_FALSE(engine::MixerAudioBackend::Open(8, error));
  EXPECT_NE(error.find("audio:"), std::string::npos) << error;

  engine::World world;
  engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(8);
  engine::Log::TakeLines();
  EXPECT_FALSE(engine::InstallMixerAudio(world));
  EXPECT_FALSE(audio.Backend().IsDevice());
  const std::vector<std::string> lines = engine::Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("without sound"), std::string::npos) << lines[0];
}

}  // namespace

#endif  // PAWBOLT_MIXER
