// A device backend may play a clip's samples where they are (the mixer does, for the music), so
// they must stay readable until the voice's Stop, however the clip changes meanwhile. The backend
// here reads them on every call, as a device's thread would until it is halted; under the
// sanitizer a freed buffer is a failure.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"

namespace engine {
namespace {

class ReadingBackend final : public AudioBackend {
 public:
  explicit ReadingBackend(double& heard) : heard_(heard) {}
  ~ReadingBackend() override { ReadAll(); }
  void Play(int voice, const AudioClip& clip, float, float, bool) override {
    ReadAll();
    playing_.push_back({voice, clip.samples.data(), clip.samples.size()});
  }
  void Stop(int voice) override {
    ReadAll();
    std::erase_if(playing_, [voice](const Held& h) { return h.voice == voice; });
  }
  void Pause(int) override { ReadAll(); }
  void Resume(int) override { ReadAll(); }
  void SetVoiceVolume(int, float) override { ReadAll(); }
  void SetGlobalVolume(float) override { ReadAll(); }
  bool IsDevice() const override { return true; }

 private:
  struct Held {
    int voice;
    const float* samples;
    size_t count;
  };
  void ReadAll() {
    for (const Held& h : playing_)
      for (size_t i = 0; i < h.count; ++i) heard_ += h.samples[i];
  }
  double& heard_;
  std::vector<Held> playing_;
};

AudioClip LifetimeTone(const char* name, float level) {
  return AudioClip(name, std::vector<float>(4410, level), 44100);
}

struct LifetimeCase {
  const char* what;
  bool stepAfterReplacing;  // a frame passes before the world closes
};

TEST(AudioClipLifetime, SamplesOutliveTheVoicesThatPlayThem) {
  const LifetimeCase cases[] = {
      {"replaced while playing, then frames pass", true},
      {"replaced while playing, then the world closes", false},
  };
  for (const LifetimeCase& c : cases) {
    double heard = 0;
    {
      World world;
      InstallStandardSystems(world);
      auto* library = world.GetSystem<AudioLibrary>();
      auto* audio = world.GetSystem<AudioSystem>();
      ASSERT_TRUE(library && audio);
      audio->SetBackend(std::make_unique<ReadingBackend>(heard));
      library->Add(LifetimeTone("song", 0.25f));
      auto* source = world.CreateNode("player")->AddComponent<AudioSource>();
      source->clip = "song";
      source->loop = true;
      source->Play();
      world.Step(0.02f);
      library->Add(LifetimeTone("song", 0.5f));  // in place, the voice still on the old samples
      if (c.stepAfterReplacing) {
        source->volume = 0.5f;  // reaches the backend, which reads what it plays
        world.Step(0.02f);
        world.Step(0.02f);
      }
    }
    EXPECT_GT(heard, 0) << c.what;
  }
}

}  // namespace
}  // namespace engine
