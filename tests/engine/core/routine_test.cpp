// Routines wait in game time, unscaled time, frames and conditions, and stop with their node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/world.h"

namespace {

// Tests coroutines that a component starts and the world resumes as frames pass. Sequencer's
// routines leave traces, either log entries stamped with the frame number or values written
// through pointers, and the tests step the world and compare those traces. StartRoutine runs a
// routine up to its first wait at once, and Step carries it on from there. Stopping is tried by
// id, by deactivating the node and by destroying it.
class Sequencer : public engine::Component {
  ENGINE_COMPONENT(Sequencer)
 public:
  std::vector<std::string> log;
  bool gate = false;

  engine::Routine Steps() {
    log.push_back("start@" + std::to_string(Time().FrameCount()));
    co_await engine::NextFrame{};
    log.push_back("next@" + std::to_string(Time().FrameCount()));
    co_await engine::WaitSeconds{0.5f};
    log.push_back("half@" + std::to_string(Time().FrameCount()));
    // The condition reads the member through this, so a test can open the gate between frames.
    co_await engine::WaitUntil{[this] { return gate; }};
    log.push_back("gate@" + std::to_string(Time().FrameCount()));
    // The child runs inside the parent's wait; when it finishes, the parent goes on in the same
    // frame.
    co_await Child();
    log.push_back("after-child@" + std::to_string(Time().FrameCount()));
    co_await engine::EndOfFrame{};
    log.push_back("eof@" + std::to_string(Time().FrameCount()));
  }

  engine::Routine Child() {
    log.push_back("child@" + std::to_string(Time().FrameCount()));
    co_await engine::NextFrame{};
    log.push_back("child-end@" + std::to_string(Time().FrameCount()));
  }

  engine::Routine Forever(int* ticks) {
    for (;;) {
      // Counts before waiting, so starting the routine already adds one tick.
      ++*ticks;
      co_await engine::NextFrame{};
    }
  }

  engine::Routine GameWait(bool* done) {
    co_await engine::WaitSeconds{1.0f};
    *done = true;
  }

  engine::Routine RealWait(bool* done) {
    co_await engine::WaitUnscaled{1.0f};
    *done = true;
  }
};
ENGINE_REGISTER_COMPONENT(Sequencer)

class RoutineTest : public ::testing::Test {
 protected:
  Sequencer* Make() { return world.CreateNode("seq")->AddComponent<Sequencer>(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  engine::World world;
};

TEST_F(RoutineTest, ReadsTopToBottomAcrossFrames) {
  Sequencer* s = Make();
  world.Step(0.1f);  // frame 1
  s->StartRoutine(s->Steps());
  EXPECT_EQ(s->log, (std::vector<std::string>{"start@1"}));
  Frames(1);  // frame 2: next frame; then 0.5 s of game time from frame 2
  // The wait begins in frame 2 and gains 0.1 s a frame, so 0.5 s is complete in frame 7.
  Frames(5);  // frames 3..7: time reaches +0.5 at frame 7
  s->gate = true;
  Frames(1);  // frame 8: condition holds; child starts at once
  Frames(1);  // frame 9: child ends, parent goes on, then waits for the end of that frame
  EXPECT_EQ(s->log, (std::vector<std::string>{"start@1", "next@2", "half@7", "gate@8", "child@8",
                                              "child-end@9", "after-child@9", "eof@9"}));
  EXPECT_EQ(s->RunningRoutines(), 0);
}

TEST_F(RoutineTest, PausedTimeScaleHoldsGameWaitsButNotUnscaled) {
  Sequencer* s = Make();
  bool game = false, real = false;
  s->StartRoutine(s->GameWait(&game));
  s->StartRoutine(s->RealWait(&real));
  world.Time().SetTimeScale(0.0001f);
  // Game time advances by just 20 x 0.1 x 0.0001 = 0.0002 s, far short of the 1 s wait, while
  // unscaled time reaches 2 s.
  Frames(20);  // two seconds of real time
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  world.Time().SetTimeScale(1);
  // Ten frames at normal scale add 1 s, which completes the game wait that was held, not
  // restarted.
  Frames(10);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, StopsWhenNodeIsDeactivatedOrComponentStopsIt) {
  Sequencer* s = Make();
  int ticks = 0;
  s->StartRoutine(s->Forever(&ticks));
  Frames(3);
  EXPECT_EQ(ticks, 4);  // once at start, then every frame
  s->GetNode().SetActive(false);
  // Deactivation stops the routine immediately, before another Step.
  EXPECT_EQ(s->RunningRoutines(), 0);
  s->GetNode().SetActive(true);
  Frames(3);
  EXPECT_EQ(ticks, 4) << "a stopped routine does not come back";

  engine::RoutineId id = s->StartRoutine(s->Forever(&ticks));
  EXPECT_TRUE(world.Routines().IsRunning(id));
  s->StopRoutine(id);
  EXPECT_FALSE(world.Routines().IsRunning(id));
  Frames(2);
  // Starting the second routine raised the count from 4 to 5; it was stopped before a frame could
  // add more.
  EXPECT_EQ(ticks, 5);
}

TEST_F(RoutineTest, DestroyingTheOwnerFreesItsRoutines) {
  Sequencer* s = Make();
  int ticks = 0;
  s->StartRoutine(s->Forever(&ticks));
  s->StartRoutine(s->Steps());  // suspended inside a nested wait later on
  EXPECT_EQ(world.Routines().LiveCount(), 2u);
  world.Destroy(&s->GetNode());
  // Destruction is deferred to the end of a frame, so the routines are counted after one Step.
  Frames(1);
  EXPECT_EQ(world.Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnInactiveNode) {
  Sequencer* s = Make();
  s->GetNode().SetActive(false);
  int ticks = 0;
  // A refused start returns a null id, and the body does not run even to its first wait, so ticks
  // stays 0.
  EXPECT_TRUE(s->StartRoutine(s->Forever(&ticks)).IsNull());
  EXPECT_EQ(ticks, 0);
}

}  // namespace
