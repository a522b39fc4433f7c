// Clips made on a worker thread (AudioLibrary::Prepare): the main thread never waits for one, a
// source played meanwhile waits silently and starts once the clip is handed over, and whatever
// happens to the source or the clip in between reaches the backend in a sound order.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;
constexpr float kPendingFrame = 0.1f;

class PendingClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearMemory();
    // The job blocks until the test opens the gate, so anything the main thread does meanwhile
    // provably does not wait for it. `fail` makes the job report a clip it cannot make.
    library.SetPreparer([this](std::string_view name) -> AudioLibrary::Job {
      ++prepared;
      if (name == "absent") return {};
      std::shared_future<void> opened = gate.get_future().share();
      return [this, opened, n = std::string(name)](AudioClip& out) {
        opened.wait();
        if (fail) return false;
        out = AudioClip(n, std::vector<float>(4410 * 4), 4410);  // 4 s
        done = true;
        return true;
      };
    });
  }
  void TearDown() override {
    Open();
    Log::SetStderr(true);
  }

  void Open() {
    if (!opened_) gate.set_value();
    opened_ = true;
  }
  // Opens the gate and steps until the worker's clip is handed over (a few frames at most).
  void OpenAndHandOver() {
    Open();
    for (int i = 0; i < 2000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker returns after `done`
    for (int i = 0; i < 200 && library.PendingCount() > 0; ++i) {
      world.Step(kPendingFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(library.PendingCount(), 0u);
  }
  AudioSource* Music() {
    auto* source = world.CreateNode("music")->AddComponent<AudioSource>();
    source->clip = "song";
    source->loop = true;
    return source;
  }
  Lines Plays() {
    Lines plays;
    for (const std::string& e : backend.TakeEvents())
      if (e.rfind("audio volume", 0) != 0) plays.push_back(e);
    return plays;
  }

  std::promise<void> gate;
  bool opened_ = false;
  std::atomic<bool> done{false};
  std::atomic<bool> fail{false};
  int prepared = 0;
  World world;
  AudioLibrary& library = world.AddSystem<AudioLibrary>();
  AudioSystem& audio = world.AddSystem<AudioSystem>();
  NullAudioBackend& backend = static_cast<NullAudioBackend&>(audio.Backend());
};

TEST_F(PendingClipTest, MusicPlayedBeforeItIsReadyWaitsThenStartsFromTheBeginning) {
  library.Prepare("song", true);
  EXPECT_TRUE(library.IsPending("song"));
  EXPECT_EQ(library.Find("song"), nullptr) << "not ready yet";
  AudioSource* music = Music();
  music->Play();
  for (int i = 0; i < 5; ++i) world.Step(kPendingFrame);  // the worker is still held at the gate
  EXPECT_TRUE(music->IsPlaying()) << "it counts as playing while it waits";
  EXPECT_FLOAT_EQ(music->Time(), 0);
  EXPECT_EQ(Plays(), Lines{}) << "nothing reaches the backend before the samples exist";

  OpenAndHandOver();
  EXPECT_EQ(Plays(), (Lines{"audio play song voice=0 volume=1 loop=1"}));
  ASSERT_NE(library.Find("song"), nullptr);
  EXPECT_DOUBLE_EQ(library.Find("song")->Length(), 4);
  world.Step(kPendingFrame);
  world.Step(kPendingFrame);
  EXPECT_GT(music->Time(), 0.05f);
  EXPECT_LT(music->Time(), 0.25f) << "its time runs from the hand-over, not from the Play";
  EXPECT_EQ(prepared, 1);
}

TEST_F(PendingClipTest, WhatHappensToAWaitingVoiceReachesTheBackendInOrder) {
  struct Case {
    const char* what;
    void (*meanwhile)(AudioSource&, AudioSystem&);
    Lines plays;  // after the hand-over
  };
  const Case cases[] = {
      {"stopped: the backend never hears of it", [](AudioSource& s, AudioSystem&) { s.Stop(); }, {}},
      {"paused by its source: played, then held",
       [](AudioSource& s, AudioSystem&) { s.Pause(); },
       {"audio play song voice=0 volume=1 loop=1", "audio pause voice=0"}},
      {"held by the whole system: played, then held",
       [](AudioSource&, AudioSystem& a) { a.SetPaused(true); },
       {"audio play song voice=0 volume=1 loop=1", "audio pause voice=0"}},
      {"volume changed: played at the new one",
       [](AudioSource& s, AudioSystem&) { s.volume = 0.25f; },
       {"audio play song voice=0 volume=0.25 loop=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World caseWorld;
    auto& lib = caseWorld.AddSystem<AudioLibrary>();
    auto& sys = caseWorld.AddSystem<AudioSystem>();
    auto& events = static_cast<NullAudioBackend&>(sys.Backend());
    std::promise<void> caseGate;
    std::shared_future<void> opened = caseGate.get_future().share();
    lib.SetPreparer([opened](std::string_view) -> AudioLibrary::Job {
      return [opened](AudioClip& out) {
        opened.wait();
        out = AudioClip("song", std::vector<float>(4410), 4410);
        return true;
      };
    });
    lib.Prepare("song", true);
    auto* s = caseWorld.CreateNode("music")->AddComponent<AudioSource>();
    s->clip = "song";
    s->loop = true;
    s->Play();
    caseWorld.Step(kPendingFrame);
    c.meanwhile(*s, sys);
    caseWorld.Step(kPendingFrame);
    caseGate.set_value();
    lib.FinishPending();
    caseWorld.Step(kPendingFrame);
    Lines plays;
    for (const std::string& e : events.TakeEvents())
      if (e.rfind("audio volume", 0) != 0) plays.push_back(e);
    EXPECT_EQ(plays, c.plays);
  }
}

TEST_F(PendingClipTest, AClipTheWorkerCannotMakeIsReportedOnceAndItsVoiceEnds) {
  fail = true;
  library.Prepare("song", true);
  AudioSource* music = Music();
  music->loop = false;
  music->Play();
  Open();
  library.FinishPending();
  EXPECT_EQ(Log::Lines(), Lines{"audio clip not found: song"});
  world.Step(kPendingFrame);
  world.Step(kPendingFrame);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(library.Resolve("song"), nullptr) << "a new play gets nothing, as for any missing clip";
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(PendingClipTest, AClipAddedMeanwhileWinsOverTheWorkersAndNamesAreMadeOnce) {
  library.Prepare("song", true);
  library.Prepare("song", true);
  EXPECT_EQ(prepared, 1) << "a second Prepare of a pending name starts nothing";
  const AudioClip* pending = library.Resolve("song");
  ASSERT_NE(pending, nullptr);
  EXPECT_TRUE(pending->pending);
  library.Add(AudioClip::Silent("song", 9));
  Open();
  library.FinishPending();
  EXPECT_EQ(library.Find("song"), pending) << "the same address throughout";
  EXPECT_DOUBLE_EQ(pending->Length(), 9);
}

TEST_F(PendingClipTest, WithoutTheWorkerItIsMadeAtOnce) {
  Open();
  library.Prepare("song", false);  // a headless run: made here, the same on every run
  EXPECT_FALSE(library.IsPending("song"));
  ASSERT_NE(library.Find("song"), nullptr);
  EXPECT_DOUBLE_EQ(library.Find("song")->Length(), 4);
  library.Prepare("absent", true);  // a name the preparer cannot make: logged, as Resolve would
  EXPECT_FALSE(library.IsPending("absent"));
  EXPECT_TRUE(Log::Contains("audio clip not found: absent"));
}

}  // namespace
}  // namespace engine
