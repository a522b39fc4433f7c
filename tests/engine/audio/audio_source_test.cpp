// Sources and the audio system, checked through the null backend's ordered event list: what
// played, on which voice, at what volume, and when it stopped.

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mix_levels.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Drives sources by stepping a world and compares the backend's text events with the full expected
// list, in order, so an extra event fails a test just as a missing one does. A source looks its
// clip up in the AudioLibrary and plays it on a numbered voice of the AudioSystem, which passes
// plays, pauses, volumes and stops to the backend. The clips are silent and have just a declared
// length, so voices advance and end by the frames stepped and not by any real sound. Voice numbers
// in the expected lines are slots that are used again once freed, so they depend on the order of
// the calls.
constexpr float kFrame = 0.1f;
constexpr float kGamePaused = 0.0001f;  // what the game's pause sets

// Compares whole lines, so a count for "nope" does not take in "nope either".
int CountLines(const std::string& line) {
  int n = 0;
  for (const std::string& l : Log::Lines()) n += l == line ? 1 : 0;
  return n;
}

// Starts each test with an empty log and three clips whose lengths the tests rely on: how many
// frames a sound lasts follows from them.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearMemory();
    library.Add(AudioClip::Silent("music", 2));
    library.Add(AudioClip::Silent("coin", 0.5));
    library.Add(AudioClip::Silent("jump", 0.3));
  }
  void TearDown() override { Log::SetStderr(true); }

  AudioSource* MakeSource(const char* name, const char* clip, Node* parent = nullptr) {
    auto* source = world.CreateNode(name, parent)->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // Hands the events over and empties the list, so each call covers what came since the one
  // before. Some tests call it just to drop the events of their set-up.
  Lines Events() { return backend.TakeEvents(); }

  World world;
  // Declared after the world and before `backend`, because each initializer uses a member above
  // it.
  AudioLibrary& library = world.AddSystem<AudioLibrary>();
  AudioSystem& audio = world.AddSystem<AudioSystem>();
  NullAudioBackend& backend = static_cast<NullAudioBackend&>(audio.Backend());
};

// The main sound and two one-shots take voices 0, 1 and 2, and Pause, UnPause and Stop on the
// source reach all three in that order.
TEST_F(AudioTest, PlayOneShotsPauseResumeStopInOrder) {
  AudioSource* s = MakeSource("player", "music");
  s->volume = 0.5f;
  s->loop = true;
  s->Play();
  s->PlayOneShot("coin");
  s->PlayOneShot("coin", 0.5f);  // overlaps the first: its own voice, at volume × scale
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(audio.ActiveVoices(), 3);
  Steps(2);
  EXPECT_NEAR(s->Time(), 0.2, 1e-5);

  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  Steps(10);  // long enough for the coins to have ended, had they run
  EXPECT_NEAR(s->Time(), 0.2, 1e-5) << "a paused voice holds its place";
  EXPECT_EQ(audio.ActiveVoices(), 3);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  // The voices have now run for 0.3 s, less than the 0.5 s of a coin, so Stop still finds all
  // three and sends a stop for each.
  Steps(1);
  EXPECT_NEAR(s->Time(), 0.3, 1e-5);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0);
  EXPECT_EQ(audio.ActiveVoices(), 0);

  EXPECT_EQ(
      Events(),
      (Lines{"audio play music voice=0 volume=0.5 loop=1", "audio play coin voice=1 volume=0.5 loop=0",
             "audio play coin voice=2 volume=0.25 loop=0", "audio pause voice=0", "audio pause voice=1",
             "audio pause voice=2", "audio resume voice=0", "audio resume voice=1", "audio resume voice=2",
             "audio stop voice=0", "audio stop voice=1", "audio stop voice=2"}));
  EXPECT_TRUE(Log::Contains("audio play music voice=0 volume=0.5 loop=1")) << "the driver reads the log";
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceAndLeavesOneShotsAlone) {
  AudioSource* s = MakeSource("player", "music");
  s->PlayOneShot("jump");
  s->Play();
  Steps(1);
  s->Pause();
  s->Play();  // restarts even from a pause, from the beginning
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0);
  // The restart stops voice 1 before playing again, which is why the new sound lands in the same
  // slot. Voice 0, the one-shot, gets no event from it.
  EXPECT_EQ(Events(),
            (Lines{"audio play jump voice=0 volume=1 loop=0", "audio play music voice=1 volume=1 loop=0",
                   "audio pause voice=0", "audio pause voice=1", "audio stop voice=1",
                   "audio play music voice=1 volume=1 loop=0"}));
}

TEST_F(AudioTest, VoicesRunOnUnscaledTimeAndEndOrWrap) {
  struct Case {
    const char* what;
    const char* clip;  // coin is 0.5 s
    bool loop;
    float pitch;
    int frames;
    bool playing;
    float time;
  };
  // The time reached is frames × 0.1 × pitch. Twelve frames of the loop are 1.2 s, two full rounds
  // of 0.5 s and 0.2 s more; three frames at double pitch are 0.6 s, past the end; eight at half
  // pitch are 0.4 s. No row stops right at 0.5 s, where the rounding of summed frames would decide
  // the outcome.
  const Case cases[] = {
      {"midway", "coin", false, 1, 4, true, 0.4f},
      {"past its length it has ended", "coin", false, 1, 6, false, 0},
      {"a loop wraps", "coin", true, 1, 12, true, 0.2f},
      {"double pitch ends in half the time", "coin", false, 2, 3, false, 0},
      {"half pitch is still going", "coin", false, 0.5f, 8, true, 0.4f},
  };
  for (const Case& c : cases) {
    // A world for each case, so its sound starts on voice 0 with an empty event list.
    World w;
    w.AddSystem<AudioLibrary>().Add(AudioClip::Silent("coin", 0.5));
    auto& sys = w.AddSystem<AudioSystem>();
    // Game time almost stands still from before the sound starts, so a voice that ran on it would
    // still be near 0 in all of these rows.
    w.Time().SetTimeScale(kGamePaused);
    auto* s = w.CreateNode("s")->AddComponent<AudioSource>();
    s->clip = c.clip;
    s->loop = c.loop;
    s->pitch = c.pitch;
    s->Play();
    for (int i = 0; i < c.frames; ++i) w.Step(kFrame);
    EXPECT_EQ(s->IsPlaying(), c.playing) << c.what;
    EXPECT_NEAR(s->Time(), c.time, 1e-4) << c.what;
    EXPECT_EQ(sys.ActiveVoices(), c.playing ? 1 : 0) << c.what << ": an ended voice frees its slot";
    // Twelve frames, the longest case, add 12 × 0.1 × 0.0001 = 0.00012 s to game time.
    EXPECT_LT(w.Time().Time(), 0.001) << "the game clock barely moved";
    const Lines& events = static_cast<NullAudioBackend&>(sys.Backend()).Events();
    // A loop that wraps sends the backend nothing, so its last event is still the play. to_string
    // turns the bool into the 0 or 1 used in the event text.
    EXPECT_EQ(events.back(), c.playing ? "audio play coin voice=0 volume=1 loop=" + std::to_string(c.loop)
                                       : "audio stop voice=0")
        << c.what;
  }
}

// Plays its source from Update on the first frame.
class PlayInUpdate : public Component {
  ENGINE_COMPONENT(PlayInUpdate)
 public:
  // Without `done`, the second frame would restart the sound, and the time checked after it would
  // be 0 again.
  void Update() override {
    if (!done) GetComponent<AudioSource>()->Play();
    done = true;
  }
  bool done = false;
};
ENGINE_REGISTER_COMPONENT(PlayInUpdate)

TEST_F(AudioTest, VoiceStartedDuringAFrameCountsFromTheNext) {
  AudioSource* s = MakeSource("s", "music");
  // Here Play is called from inside a frame. When a test calls it between frames, the next Step
  // counts in full.
  s->GetNode().AddComponent<PlayInUpdate>();
  Steps(1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0) << "that frame's time had passed before the sound began";
  Steps(1);
  EXPECT_NEAR(s->Time(), kFrame, 1e-6);
}

// Two sources ask for "nope", three times in all, and it is logged once, so the note that a name
// is missing is shared by the sources and not kept in each. A second missing name still gets its
// own line.
TEST_F(AudioTest, MissingClipIsLoggedOnceAndPlaysNothing) {
  AudioSource* a = MakeSource("a", "nope");
  AudioSource* b = MakeSource("b", "nope");
  a->Play();
  b->Play();
  a->PlayOneShot("nope");
  a->PlayOneShot("nope either");
  a->clip = "";
  a->Play();  // an unset clip: nothing, silently
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(CountLines("audio clip not found: nope"), 1);
  EXPECT_EQ(CountLines("audio clip not found: nope either"), 1);
  EXPECT_EQ(CountLines("audio clip not found: "), 0);
}

// Both ways of playing run into the missing library, yet the source says so once. The frame
// stepped afterwards must get by without a library as well.
TEST(AudioWithoutSystems, SourcePlaysNothingAndSaysSoOnce) {
  Log::SetStderr(false);
  Log::ClearMemory();
  {
    World w;
    w.AddSystem<AudioSystem>();  // but no library
    auto* s = w.CreateNode("lonely")->AddComponent<AudioSource>();
    s->clip = "music";
    s->Play();
    s->PlayOneShot("coin");
    EXPECT_FALSE(s->IsPlaying());
    w.Step(kFrame);
  }
  // Counted after the block above has closed the world, so anything logged while it was torn down
  // is included.
  EXPECT_EQ(CountLines("audio source lonely: the world has no AudioLibrary; it plays nothing"), 1);
  Log::SetStderr(true);
}

TEST_F(AudioTest, GlobalVolumeIsClampedAndForwardedOnChange) {
  struct Case {
    float set;
    float stored;
  };
  // Values are held to the range 0 to 1, and a NaN becomes 0. Seven sets give five events: the NaN
  // arrives when the volume is already 0 and the second 0.75 changes nothing, so neither is passed
  // on.
  const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1},      {-2, 0}, {std::nanf(""), 0},
                        {0.75f, 0.75f}, {0.75f, 0.75f}, {1, 1}};
  for (const Case& c : cases) {
    audio.SetGlobalVolume(c.set);
    EXPECT_EQ(audio.GlobalVolume(), c.stored) << c.set;
  }
  EXPECT_EQ(Events(), (Lines{"audio volume 0.25", "audio volume 1", "audio volume 0", "audio volume 0.75",
                             "audio volume 1"}));

  // A new backend hears the current volume at once.
  audio.SetGlobalVolume(0.5f);
  audio.SetBackend(std::make_unique<NullAudioBackend>());
  // Reached through the system, because the fixture's `backend` still refers to the one that was
  // just replaced.
  EXPECT_EQ(static_cast<NullAudioBackend&>(audio.Backend()).Events(), (Lines{"audio volume 0.5"}));
}

// The fields are plain values that the system picks up on the next Step. Each voice keeps the
// scale it was played with, so at a source volume of 0.5 the main voice gets 0.5 and the one-shot,
// played at 0.5, gets 0.25.
TEST_F(AudioTest, SourceVolumeAndMuteChangesReachThePlayingVoice) {
  AudioSource* s = MakeSource("s", "music");
  s->Play();
  s->PlayOneShot("music", 0.5f);
  Steps(1);
  s->volume = 0.5f;  // a fade step
  Steps(1);
  s->mute = true;
  Steps(1);
  s->volume = 2;  // out of range reads as 1, but muted is muted
  Steps(1);
  s->mute = false;
  Steps(1);
  EXPECT_TRUE(s->IsPlaying()) << "muted sources keep playing";
  // Four changes to the fields but three pairs of volume events: raising the volume while muted
  // leaves both voices at 0, and it shows up once the source is unmuted, as 1 and 0.5.
  EXPECT_EQ(Events(),
            (Lines{"audio play music voice=0 volume=1 loop=0", "audio play music voice=1 volume=0.5 loop=0",
                   "audio voice volume voice=0 volume=0.5", "audio voice volume voice=1 volume=0.25",
                   "audio voice volume voice=0 volume=0", "audio voice volume voice=1 volume=0",
                   "audio voice volume voice=0 volume=1", "audio voice volume voice=1 volume=0.5"}));
}

// What a voice plays at is its source's volume multiplied by the gain of its bus. A source with no
// bus, or with a name that is not a bus, goes to effects; the unknown name is also logged.
TEST_F(AudioTest, EachVoicePlaysAtItsBusGainAndFollowsItsChanges) {
  audio.SetBusGain(AudioBus::MUSIC, 0.25f);
  audio.SetBusGain(AudioBus::EFFECTS, 0.5f);
  AudioSource* music = MakeSource("music", "music");
  music->bus = "music";
  AudioSource* effects = MakeSource("effects", "coin");  // no bus: effects
  AudioSource* odd = MakeSource("odd", "jump");
  odd->bus = "voices";
  music->Play();
  effects->Play();
  odd->Play();
  EXPECT_EQ(CountLines("audio source odd: no bus \"voices\"; playing on effects"), 1);
  // Drops the three plays, leaving the list to the changes made below.
  Events();
  audio.SetBusGain(AudioBus::MUSIC, 0.5f);  // a level change reaches the music only, next frame
  audio.SetBusGain(AudioBus::EFFECTS, std::numeric_limits<float>::quiet_NaN());
  // A NaN gain is stored as 0, so it silences the bus instead of spreading into the volumes of its
  // voices.
  EXPECT_EQ(audio.BusGain(AudioBus::EFFECTS), 0.0f);
  Steps(1);
  // Voices 1 and 2 both drop to 0, which shows that the source with the unknown bus really follows
  // effects.
  EXPECT_EQ(Events(), (Lines{"audio voice volume voice=0 volume=0.5", "audio voice volume voice=1 volume=0",
                             "audio voice volume voice=2 volume=0"}));
}

TEST_F(AudioTest, MixLevelsFromTheSceneSetTheBuses) {
  // Added outside BeginCreation, so the component comes on before its levels are filled in.
  // Switching it off and on again makes it read them.
  auto* levels = world.CreateNode("mix")->AddComponent<AudioMixLevels>();
  levels->music = 0.2f;
  levels->effects = 3;  // clamped
  levels->SetEnabled(false);
  levels->SetEnabled(true);  // as a scene's levels are read when they come on
  EXPECT_FLOAT_EQ(audio.BusGain(AudioBus::MUSIC), 0.2f);
  EXPECT_FLOAT_EQ(audio.BusGain(AudioBus::EFFECTS), 1.0f);
}

// The pool here has three voices. When it is full, a new sound takes the voice of the one-shot
// that started first. Voices begun by Play are not given up, so if no one-shot is left the
// newcomer is refused and logged.
TEST(AudioVoicePool, FullPoolStealsTheOldestOneShotButNeverAMainVoice) {
  Log::SetStderr(false);
  Log::ClearMemory();
  World w;
  auto& library = w.AddSystem<AudioLibrary>();
  library.Add(AudioClip::Silent("music", 5));
  for (const char* name : {"a", "b", "c", "d"}) library.Add(AudioClip::Silent(name, 1));
  auto& sys = w.AddSystem<AudioSystem>(3);
  auto& backend = static_cast<NullAudioBackend&>(sys.Backend());

  auto* music = w.CreateNode("music")->AddComponent<AudioSource>();
  music->clip = "music";
  music->Play();
  auto* fx = w.CreateNode("fx")->AddComponent<AudioSource>();
  fx->PlayOneShot("a");
  w.Step(kFrame);
  fx->PlayOneShot("b");
  fx->PlayOneShot("c");  // full: a, the oldest one-shot, gives way
  // b and c started in the same frame and c sits in the lower slot, yet b goes first: age follows
  // the order in which the sounds started, not the frame or the slot number.
  fx->PlayOneShot("d");  // then b
  EXPECT_EQ(sys.ActiveVoices(), 3);
  EXPECT_TRUE(music->IsPlaying());
  // A stolen voice is stopped before the new clip is played on it, so the backend never has two
  // sounds on one voice.
  EXPECT_EQ(backend.TakeEvents(),
            (Lines{"audio play music voice=0 volume=1 loop=0", "audio play a voice=1 volume=1 loop=0",
                   "audio play b voice=2 volume=1 loop=0", "audio stop voice=1",
                   "audio play c voice=1 volume=1 loop=0", "audio stop voice=2",
                   "audio play d voice=2 volume=1 loop=0"}));
  EXPECT_TRUE(Log::Contains("audio voice pool full; voice 1 (a) stolen for c"));

  // Only main voices left: a newcomer is refused rather than cutting the music.
  fx->Stop();
  // Stop gave back voices 1 and 2. These two loops are started with Play, so they fill the pool
  // with main voices next to the music.
  for (const char* name : {"l1", "l2"}) {
    auto* l = w.CreateNode(name)->AddComponent<AudioSource>();
    l->clip = "a";
    l->loop = true;
    l->Play();
  }
  // Clears the plays of the two loops, so an empty list afterwards means the refused sound sent
  // the backend nothing, not even a stop.
  backend.ClearEvents();
  fx->PlayOneShot("d");
  EXPECT_TRUE(backend.Events().empty());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(Log::Contains("audio voice pool full (3 voices, none a one-shot); not playing d"));
  Log::SetStderr(true);
}

// Five ways for a source to go quiet, from a change on its parent to its own destruction. All must
// end both the main voice and the one-shot, with one stop for each.
TEST_F(AudioTest, SwitchingTheSourceOffStopsWhatItPlays) {
  struct Case {
    const char* what;
    std::function<void(AudioSource&, Node& parent)> switchOff;
  };
  const Case cases[] = {
      {"parent deactivated", [](AudioSource&, Node& parent) { parent.SetActive(false); }},
      {"node deactivated", [](AudioSource& s, Node&) { s.GetNode().SetActive(false); }},
      {"component disabled", [](AudioSource& s, Node&) { s.SetEnabled(false); }},
      {"node destroyed", [](AudioSource& s, Node&) { s.GetWorld().Destroy(&s.GetNode()); }},
      {"component destroyed", [](AudioSource& s, Node&) { s.GetWorld().Destroy(&s); }},
  };
  for (const Case& c : cases) {
    Node* parent = world.CreateNode("parent");
    AudioSource* s = MakeSource("s", "music", parent);
    s->loop = true;
    s->Play();
    s->PlayOneShot("coin");
    Steps(1);
    // Drops the two plays, so what is compared below is the result of the switch alone.
    Events();
    c.switchOff(*s, *parent);
    // The events are read after a frame, so a case passes whether its stops come at once or during
    // that Step.
    Steps(1);
    // Two frames are 0.2 s, less than the coin's 0.5 s, so its stop comes from the switch and not
    // from the clip running out.
    EXPECT_EQ(Events(), (Lines{"audio stop voice=0", "audio stop voice=1"})) << c.what;
    EXPECT_EQ(audio.ActiveVoices(), 0) << c.what;
    // Clears the case away before the next one, which expects to find voices 0 and 1 free again.
    world.Destroy(parent);
    Steps(1);
  }
}

// Played from a scene builder before it woke, then switched off before it could: no OnDisable ever
// runs for it, and the system still notices by the next frame.
TEST_F(AudioTest, SourcePlayedBeforeItWokeStopsWhenSwitchedOff) {
  world.BeginCreation();
  AudioSource* s = MakeSource("early", "music");
  s->Play();
  s->GetNode().SetActive(false);
  world.EndCreation();
  Steps(1);
  // The play did reach the backend although the source had not woken, so the voice needs a stop of
  // its own.
  EXPECT_EQ(Events(), (Lines{"audio play music voice=0 volume=1 loop=0", "audio stop voice=0"}));
  EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceComesOnAndNotWhileOff) {
  Node* n = world.CreateNode("n");
  // The node is off before the source is added, and the fields are set before EndCreation. The
  // source thus has its clip and playOnAwake in place when it first comes on, in the
  // SetActive(true) further down.
  n->SetActive(false);
  world.BeginCreation();
  auto* s = n->AddComponent<AudioSource>();
  s->clip = "music";
  s->playOnAwake = true;
  world.EndCreation();
  s->Play();  // refused: its node is inactive
  s->PlayOneShot("coin");
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Log::Contains("audio source n is disabled or inactive; not playing music"));

  // This test never steps the world, so the plays and the stop below happen inside SetActive
  // itself.
  n->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  n->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  n->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(Events(), (Lines{"audio play music voice=0 volume=1 loop=0", "audio stop voice=0",
                             "audio play music voice=0 volume=1 loop=0"}));
}

// A voice is heard only if neither its source nor the system is paused. The two are kept apart, so
// lifting the global pause does not undo a pause set on a source.
TEST_F(AudioTest, GlobalPauseHoldsEveryVoiceOnTopOfSourcePauses) {
  AudioSource* a = MakeSource("a", "music");
  AudioSource* b = MakeSource("b", "music");
  a->Play();
  b->Play();
  b->Pause();
  Events();
  audio.SetPaused(true);
  MakeSource("c", "jump")->Play();  // starts held
  // Five frames are 0.5 s, longer than the 0.3 s of the jump. It is still there to be resumed, so
  // a voice that starts held does not run out either.
  Steps(5);
  EXPECT_EQ(a->Time(), 0);
  audio.SetPaused(false);
  EXPECT_FALSE(b->IsPlaying()) << "b's own pause outlasts the global one";
  Steps(1);
  EXPECT_NEAR(a->Time(), kFrame, 1e-6);
  // Voice 1 is missing from the list: its source had paused it already, so the global pause sends
  // it no second pause and the release sends it no resume. Voice 2 is played and then paused
  // straight away, so the backend knows the sound before it has to hold it.
  EXPECT_EQ(Events(), (Lines{"audio pause voice=0", "audio play jump voice=2 volume=1 loop=0",
                             "audio pause voice=2", "audio resume voice=0", "audio resume voice=2"}));
}

}  // namespace
}  // namespace engine
