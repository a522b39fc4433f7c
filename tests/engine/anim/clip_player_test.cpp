// Clip players: sampling positions, rotations, scale, active flags and component float fields over
// game time; looping, holding at the end, pausing; bad clip data logged once and skipped.

#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::Json;
using engine::Vec3;

// Plays JSON clips on a small node tree and checks the pose they leave on nodes and on a component
// field. A test assigns `clips`, starts one by name or through playAutomatically, and steps the
// world by fixed frames; the AnimationSystem must be in that world for time to move the clip. The
// first pose is applied as Play is called, and later ones follow game time multiplied by the
// player's speed. This component exists to be animated: `alpha` is a float a track may drive, and
// `count` is an int that a track must be refused.
class ClipTestFader : public engine::Component {
  ENGINE_COMPONENT(ClipTestFader)
 public:
  float alpha = 1;
  int count = 0;
};
// Registering the fields under these names is what lets a track property such as
// "ClipTestFader.alpha" find them. `count` is registered too, so that the bad-data test fails on
// its type and not on an unknown field.
ENGINE_REGISTER_COMPONENT(ClipTestFader, [](engine::FieldTable<ClipTestFader>& f) {
  f.Field("alpha", &ClipTestFader::alpha).Field("count", &ClipTestFader::count);
})

// A chest: the player on "Bau", a lid with a latch, and a glow with a fader.
struct Chest {
  // Members are initialized in the order they are declared, and each one below uses some of those
  // above it, so the world must stay first and a parent node must come before its children.
  engine::World world;
  engine::AnimationSystem& anim = world.AddSystem<engine::AnimationSystem>();
  engine::Node* root = world.CreateNode("Bau");
  engine::Node* lid = world.CreateNode("Tampa", root);
  engine::Node* latch = world.CreateNode("Trinco", lid);
  engine::Node* glow = world.CreateNode("Brilho", root);
  ClipTestFader* fader = glow->AddComponent<ClipTestFader>();
  engine::ClipPlayer* player = root->AddComponent<engine::ClipPlayer>();

  // The default of 0.25 s is exact in binary, so sums of frames land on key times such as 0.5 and
  // 1.5 without rounding.
  void Run(int frames, float dt = 0.25f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

// A key is its time followed by its values: three for position, rotation and scale, one for
// "active" or a float field. Paths start from the player's node, and an empty or absent path means
// that node itself. "abrir" states its length, while "girar" leaves it out and loops.
const char* kOpen = R"([
  {"name": "abrir", "length": 2, "tracks": [
    {"path": "Tampa", "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0], [2, 10, 20, 0]]},
    {"path": "Tampa/Trinco", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0, 90, 0]]},
    {"path": "Brilho", "property": "active", "keys": [[0, 0], [0.5, 1], [1.5, 0]]},
    {"path": "Brilho", "property": "ClipTestFader.alpha", "keys": [[0, 0], [2, 1]]},
    {"property": "scale", "keys": [[0, 1, 1, 1], [2, 3, 3, 3]]}]},
  {"name": "girar", "loop": true, "tracks": [
    {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]}
])";

TEST(ClipPlayer, SamplesEveryKindOfTrackOverTime) {
  Chest c;
  c.player->clips = Json::parse(kOpen);
  ASSERT_TRUE(c.player->Play("abrir"));

  struct Row {
    float time;
    float lidX, lidY, latchYaw;
    bool glowOn;
    float alpha, scale;
    bool playing;
  };
  // Values run in a straight line between the keys on either side. At 0.25 s the lid is a quarter
  // of the way from 0 to 10, so x is 2.5; the latch is an eighth of the way to 90, so 11.25; and
  // the scale is 1 + 2 × 0.125 = 1.25. At 1.5 s the lid's y is halfway from 0 to 20.
  const Row rows[] = {
      {0, 0, 0, 0, false, 0, 1, true},  // applied as Play is called
      {0.25f, 2.5f, 0, 11.25f, false, 0.125f, 1.25f, true},
      {0.5f, 5, 0, 22.5f, true, 0.25f, 1.5f, true},  // "active" steps on its key
      {1, 10, 0, 45, true, 0.5f, 2, true},
      {1.5f, 10, 10, 67.5f, false, 0.75f, 2.5f, true},
      {2, 10, 20, 90, false, 1, 3, false},     // the end: last key, no longer playing
      {2.5f, 10, 20, 90, false, 1, 3, false},  // and it holds
  };
  float t = 0;
  for (const Row& r : rows) {
    // Runs the frames between the previous row and this one, so the rows must stay in time order.
    // Adding 0.5 rounds to the nearest count before the cast cuts the fraction: from 0.5 to 1 is
    // two frames. The first row runs none and so checks the pose Play itself applied.
    c.Run(static_cast<int>((r.time - t) / 0.25f + 0.5f));
    t = r.time;
    SCOPED_TRACE(testing::Message() << "t = " << r.time);
    EXPECT_NEAR(c.lid->LocalPosition().x, r.lidX, 1e-4f);
    EXPECT_NEAR(c.lid->LocalPosition().y, r.lidY, 1e-4f);
    EXPECT_NEAR(c.latch->LocalEuler().y, r.latchYaw, 1e-2f);
    EXPECT_EQ(c.glow->ActiveSelf(), r.glowOn);
    EXPECT_NEAR(c.fader->alpha, r.alpha, 1e-5f);
    EXPECT_NEAR(c.root->LocalScale().y, r.scale, 1e-5f);
    EXPECT_EQ(c.player->IsPlaying(), r.playing);
    EXPECT_EQ(c.player->IsPlaying("abrir"), r.playing);
  }
  // Ten frames, 2.5 s, have gone by, but the time of a clip that does not loop stops at its
  // length.
  EXPECT_FLOAT_EQ(c.player->CurrentTime(), 2);
  EXPECT_FLOAT_EQ(c.player->ClipLength("abrir"), 2);
  EXPECT_FLOAT_EQ(c.player->ClipLength("girar"), 1) << "length defaults to the last key";
}

TEST(ClipPlayer, LoopsWrapAndSpeedAndPauseScaleTime) {
  Chest c;
  c.player->clips = Json::parse(kOpen);
  c.player->Play("girar");
  // The clip is 1 s long, so 1.25 s wraps to 0.25 s, and x is a quarter of the way to 10.
  c.Run(5);  // 1.25 s
  EXPECT_TRUE(c.player->IsPlaying("girar"));
  EXPECT_NEAR(c.player->CurrentTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(c.root->LocalPosition().x, 2.5f, 1e-4f);

  c.player->speed = 2;
  // One frame at double speed adds 0.5 s to the 0.25 s already there.
  c.Run(1);
  EXPECT_NEAR(c.player->CurrentTime(), 0.75f, 1e-5f);

  c.world.Time().SetTimeScale(0.0001f);
  // A hundred frames at this scale and double speed add 100 × 0.25 × 0.0001 × 2 = 0.005 s, which
  // is why the tolerance below is 0.01 and not tighter.
  c.Run(100);
  EXPECT_NEAR(c.player->CurrentTime(), 0.75f, 1e-2f) << "paused game time holds the clip";

  c.world.Time().SetTimeScale(1);
  c.player->Stop();
  const float held = c.root->LocalPosition().x;
  c.Run(2);
  EXPECT_FALSE(c.player->IsPlaying());
  EXPECT_EQ(c.root->LocalPosition().x, held) << "Stop holds the pose";
}

// The clip name is set after the component was added, and the first Step both starts the clip and
// moves it on by that frame's 0.25 s.
TEST(ClipPlayer, PlaysAutomaticallyAndAgainWhenShownAgain) {
  Chest c;
  c.player->clips = Json::parse(kOpen);
  c.player->playAutomatically = "abrir";
  c.Run(1);
  EXPECT_TRUE(c.player->IsPlaying("abrir"));
  EXPECT_NEAR(c.player->CurrentTime(), 0.25f, 1e-5f);

  c.root->SetActive(false);
  c.Run(2);
  c.root->SetActive(true);
  // Read before another Step, so the restart happens inside SetActive(true) and not on the next
  // frame.
  EXPECT_FLOAT_EQ(c.player->CurrentTime(), 0) << "enabled again: from the start";
}

// The first clip has one good track and seven that are each wrong in a different way; the second
// clip has no name. A bad track is dropped by itself, so Play still returns true for the clip that
// holds it.
TEST(ClipPlayer, BadClipDataIsLoggedOnceAndSkipped) {
  Chest c;
  c.player->clips = Json::parse(R"([
    {"name": "ruim", "length": 1, "tracks": [
      {"path": "Tampa", "property": "position", "keys": [[0, 0, 0, 0], [1, 4, 0, 0]]},
      {"path": "Tampa", "property": "wobble", "keys": [[0, 0]]},
      {"path": "Nada", "property": "position", "keys": [[0, 0, 0, 0]]},
      {"path": "Tampa", "property": "scale", "keys": [[0, 1, 1, 1], [0, 2, 2, 2]]},
      {"path": "Brilho", "property": "ClipTestFader.count", "keys": [[0, 1]]},
      {"path": "Brilho", "property": "Nope.alpha", "keys": [[0, 1]]},
      {"path": "Tampa", "property": "ClipTestFader.alpha", "keys": [[0, 1]]},
      {"path": "Brilho", "property": "active", "keys": [[0, 1, 2]]}]},
    {"length": 1}
  ])");
  engine::Log::TakeLines();
  ASSERT_TRUE(c.player->Play("ruim"));
  c.Run(2);
  // The clip and the unknown name are both asked for a second time, to show that the repeat adds
  // no lines.
  ASSERT_TRUE(c.player->Play("ruim"));
  EXPECT_FALSE(c.player->Play("nenhum"));
  EXPECT_FALSE(c.player->Play("nenhum"));

  const auto lines = engine::Log::TakeLines();
  struct Expect {
    const char* fragment;
  };
  const Expect expected[] = {
      {"tracks[1] (path \"Tampa\", property \"wobble\"): unknown property"},
      {"tracks[2] (path \"Nada\", property \"position\"): no node at that path"},
      {"tracks[3] (path \"Tampa\", property \"scale\"): keys not increasing"},
      {"tracks[4] (path \"Brilho\", property \"ClipTestFader.count\"): ClipTestFader.count is a int, not a "
       "float"},
      {"tracks[5] (path \"Brilho\", property \"Nope.alpha\"): unknown component type \"Nope\""},
      {"tracks[6] (path \"Tampa\", property \"ClipTestFader.alpha\"): no ClipTestFader on that node"},
      {"tracks[7] (path \"Brilho\", property \"active\"): key 0 must be [time, 1 value]"},
      {"clips[1]: needs an object with a non-empty \"name\"; clip skipped"},
      {"no clip named \"nenhum\""},
  };
  // Nine faults, nine lines: seven tracks, the nameless clip and the unknown name. This count
  // together with one match per fragment leaves no room for an unexpected line.
  ASSERT_EQ(lines.size(), std::size(expected)) << testing::PrintToString(lines);
  for (const Expect& e : expected) {
    int found = 0;
    for (const std::string& l : lines) found += l.find(e.fragment) != std::string::npos;
    EXPECT_EQ(found, 1) << e.fragment << "\n" << testing::PrintToString(lines);
  }
  for (const std::string& l : lines) {
    // The nameless clip and the unknown name are not about a track, so their lines carry neither
    // of the texts checked here.
    if (l.find("tracks[") == std::string::npos) continue;
    EXPECT_NE(l.find("ClipPlayer on \"Bau\": clip \"ruim\""), std::string::npos) << l;
    EXPECT_NE(l.find("track skipped"), std::string::npos) << l;
  }

  c.Run(2);
  // The second Play started the clip over, so the two frames since then put it at 0.5 s, halfway
  // from 0 to 4. Had it carried on from the first Play, x would be 4.
  EXPECT_NEAR(c.lid->LocalPosition().x, 2, 1e-4f) << "the good track still plays";
  EXPECT_EQ(c.lid->LocalScale(), Vec3(1)) << "the bad ones touch nothing";
  EXPECT_EQ(c.fader->count, 0);
}

}  // namespace
