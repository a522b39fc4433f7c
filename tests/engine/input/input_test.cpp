// The input snapshot: what game code sees frame by frame for what the host queued.

#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PointerAction;
using engine::TouchPhase;
using engine::Vec2;

// Queues keys, pointers, touches, text and axes on an Input and steps a world to see what the
// snapshot shows frame by frame. Queued events wait until the next step; when one key or finger
// gets more than a frame can show, the rest spills into later frames. The fixture's world and
// Input last for one test, so the steps inside a test build on each other and their order matters.
// The table of key edges makes a new world for each case instead.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : input(world.AddSystem<Input>()) {}
  void Frame() { world.Step(1.0f / 60.0f); }

  // Must stay declared before input: members are initialised in the order of declaration, and
  // input is bound to the system that this world adds.
  engine::World world;
  Input& input;
};

// What a key looks like in one frame: held, pressed this frame, released this frame.
struct KeySeen {
  // The tables fill these by position, so the order held, down, up must not change.
  bool held, down, up;
  bool operator==(const KeySeen&) const = default;
};
// Lets gtest print a mismatch in words; without it a failure would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const KeySeen& k) {
  return out << "{held " << k.held << ", down " << k.down << ", up " << k.up << "}";
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndNoPressIsLost) {
  struct Case {
    const char* name;
    // True is a press and false a release. An empty list is a frame with nothing queued.
    std::vector<std::vector<bool>> queued;  // per frame, the down/up events queued before it
    std::vector<KeySeen> seen;              // per frame
  };
  // A frame shows one change of a key. Of two taps queued together, frame 0 takes the first press,
  // frame 1 its release, frame 2 the second press, frame 3 its release, and frame 4 is idle. A
  // press while the key is already held, or a release while it is up, uses no frame of its own.
  const std::vector<Case> cases = {
      {"held for a while",
       {{true}, {}, {false}, {}},
       {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
      {"tap queued in one frame: down now, up the next frame",
       {{true, false}, {}, {}},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"two taps in one frame are two presses",
       {{true, false, true, false}, {}, {}, {}, {}},
       {{true, true, false},
        {false, false, true},
        {true, true, false},
        {false, false, true},
        {false, false, false}}},
      {"auto-repeat is no new press",
       {{true}, {true}, {true}, {false}},
       {{true, true, false}, {true, false, false}, {true, false, false}, {false, false, true}}},
      {"a release without a press is nothing", {{false}, {}}, {{false, false, false}, {false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own per case: a key left held or an event left queued would otherwise leak
    // into the next one.
    engine::World w;
    Input& in = w.AddSystem<Input>();
    for (size_t frame = 0; frame < c.seen.size(); ++frame) {
      // The queued list may be shorter than the seen one; the frames past its end just run with no
      // new events.
      if (frame < c.queued.size())
        for (bool down : c.queued[frame]) in.QueueKey(Key::SPACE, down);
      w.Step(1.0f / 60.0f);
      // The extra parentheses keep the commas of the braces from splitting the macro's arguments.
      EXPECT_EQ((KeySeen{in.GetKey(Key::SPACE), in.GetKeyDown(Key::SPACE), in.GetKeyUp(Key::SPACE)}),
                c.seen[frame])
          << "frame " << frame;
    }
    // Catches events that were put off and then left behind, which the frames above might not
    // show.
    EXPECT_EQ(in.PendingEvents(), 0u);
  }
}

TEST_F(InputTest, QueuedInputWaitsForTheNextFrameAndKeysDoNotHoldEachOtherBack) {
  Frame();
  input.QueueKey(Key::A, true);
  input.QueueKey(Key::B, true);
  // This release cannot share a frame with A's own press, so it waits for the next one, while both
  // presses land together.
  input.QueueKey(Key::A, false);
  EXPECT_FALSE(input.GetKey(Key::A)) << "the snapshot changes only at the start of a frame";
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::A));
  EXPECT_TRUE(input.GetKeyDown(Key::B));
  EXPECT_TRUE(input.AnyKeyDown());
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_TRUE(input.GetKey(Key::B));
  // B is still held here: AnyKeyDown reports new presses, not held keys.
  EXPECT_FALSE(input.AnyKeyDown());
}

TEST_F(InputTest, BackIsEscapeOrGamepadBack) {
  for (Key key : {Key::ESCAPE, Key::GAMEPAD_BACK}) {
    SCOPED_TRACE(engine::KeyName(key));
    // Press and release are queued together, so the press shows in the first frame and the release
    // in the second. BackPressed follows the press, and the loop moves on with the key up.
    input.QueueKey(key, true);
    input.QueueKey(key, false);
    Frame();
    EXPECT_TRUE(input.BackPressed());
    Frame();
    EXPECT_FALSE(input.BackPressed());
  }
  input.QueueKey(Key::ENTER, true);
  Frame();
  EXPECT_FALSE(input.BackPressed());
}

TEST(InputKeyNames, EveryKeyRoundTripsAndNamesIgnoreCase) {
  // Relies on the enumerators running from 0 without gaps up to COUNT, so a new key placed before
  // COUNT is covered without a change here.
  for (int i = 0; i < static_cast<int>(Key::COUNT); ++i) {
    const Key key = static_cast<Key>(i);
    const std::string name = engine::KeyName(key);
    ASSERT_FALSE(name.empty()) << i;
    // COUNT is no key's value, so a lookup that reports success without writing its result fails
    // the comparison.
    Key back = Key::COUNT;
    ASSERT_TRUE(engine::KeyFromName(name, back)) << name;
    EXPECT_EQ(back, key) << name;
  }
  // The round trip would pass with other names too, as long as they agreed with themselves; these
  // rows pin the spellings and show that case is ignored.
  const std::vector<std::pair<const char*, Key>> named = {
      {"A", Key::A},
      {"z", Key::Z},
      {"0", Key::DIGIT_0},
      {"9", Key::DIGIT_9},
      {"space", Key::SPACE},
      {"ESCAPE", Key::ESCAPE},
      {"LeftShift", Key::LEFT_SHIFT},
      {"F12", Key::F12},
      {"gamepadback", Key::GAMEPAD_BACK},
  };
  for (const auto& [name, key] : named) {
    Key found = Key::COUNT;
    EXPECT_TRUE(engine::KeyFromName(name, found)) << name;
    EXPECT_EQ(found, key) << name;
  }
  // A failed lookup must leave the caller's value alone. "Spacebar" shows that a name which merely
  // begins like a known one does not match.
  Key untouched = Key::TAB;
  EXPECT_FALSE(engine::KeyFromName("Spacebar", untouched));
  EXPECT_FALSE(engine::KeyFromName("", untouched));
  EXPECT_EQ(untouched, Key::TAB);
}

TEST_F(InputTest, MouseActsAsTouchZero) {
  struct Step {
    std::vector<std::pair<PointerAction, Vec2>> queued;
    int touches;
    TouchPhase phase;
    Vec2 position, delta;
  };
  // One sequence on one Input, so each row starts where the last ended. The two moves from (10,10)
  // merge into a single frame at (18,20), a delta of (8,10), and moving to the same spot counts as
  // stationary. The release at (20,20) still shows a touch, with delta (2,0), and the touch is
  // gone a frame later.
  const std::vector<Step> steps = {
      {{{PointerAction::MOVE, {5, 5}}}, 0, TouchPhase::BEGAN, {}, {}},  // hovering is no touch
      {{{PointerAction::DOWN, {10, 10}}}, 1, TouchPhase::BEGAN, {10, 10}, {0, 0}},
      {{}, 1, TouchPhase::STATIONARY, {10, 10}, {0, 0}},
      {{{PointerAction::MOVE, {15, 12}}, {PointerAction::MOVE, {18, 20}}},
       1,
       TouchPhase::MOVED,
       {18, 20},
       {8, 10}},
      {{{PointerAction::MOVE, {18, 20}}}, 1, TouchPhase::STATIONARY, {18, 20}, {0, 0}},
      {{{PointerAction::UP, {20, 20}}}, 1, TouchPhase::ENDED, {20, 20}, {2, 0}},
      {{}, 0, TouchPhase::BEGAN, {}, {}},
      // a click queued in one frame: began, then ended the next frame, then gone
      {{{PointerAction::DOWN, {30, 30}}, {PointerAction::UP, {30, 30}}},
       1,
       TouchPhase::BEGAN,
       {30, 30},
       {0, 0}},
      {{}, 1, TouchPhase::ENDED, {30, 30}, {0, 0}},
      {{}, 0, TouchPhase::BEGAN, {}, {}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    for (const auto& [action, pos] : steps[i].queued) input.QueuePointer(pos, action);
    Frame();
    ASSERT_EQ(input.TouchCount(), steps[i].touches);
    // With no touch to look at, the row's phase, position and delta are mere fillers.
    if (steps[i].touches == 0) continue;
    const engine::Touch t = input.GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, steps[i].phase);
    EXPECT_EQ(t.position, steps[i].position);
    EXPECT_EQ(t.deltaPosition, steps[i].delta);
  }
}

TEST_F(InputTest, PointerButtonsWithoutMouseAsTouch) {
  // Set before anything is queued, so the click below shows up as pointer button 1 and leaves the
  // touch list empty.
  input.mouseAsTouch = false;
  input.QueuePointer({40, 50}, PointerAction::DOWN, 1);
  input.QueuePointer({40, 50}, PointerAction::UP, 1);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_TRUE(input.GetPointerDown(1));
  EXPECT_TRUE(input.GetPointer(1));
  EXPECT_FALSE(input.GetPointerDown(0));
  EXPECT_EQ(input.PointerPosition(), Vec2(40, 50));
  EXPECT_TRUE(input.AnyKeyDown()) << "a mouse button counts as any key";
  Frame();
  EXPECT_TRUE(input.GetPointerUp(1));
  EXPECT_FALSE(input.GetPointer(1));
}

TEST_F(InputTest, FingersKeepTheirOrderAndLeaveTheFrameAfterEnding) {
  // Ids 3 and 7 differ from the positions 0 and 1 on purpose: GetTouch takes a position in the
  // list, FindTouch a finger's id.
  input.QueueTouch(3, {1, 1}, TouchPhase::BEGAN);
  input.QueueTouch(7, {2, 2}, TouchPhase::BEGAN);
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(1).fingerId, 7);

  input.QueueTouch(3, {1, 1}, TouchPhase::CANCELED);
  input.QueueTouch(7, {4, 2}, TouchPhase::MOVED);
  // Queued as a move, but shown as BEGAN, so game code sees a beginning for this finger too.
  input.QueueTouch(9, {5, 5}, TouchPhase::MOVED);  // its begin was missed: it still counts
  Frame();
  ASSERT_EQ(input.TouchCount(), 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::CANCELED);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::MOVED);
  // Finger 7 went from (2,2) to (4,2).
  EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(2, 0));
  EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::BEGAN);

  Frame();
  // The cancelled finger stayed for one frame and has now left, so finger 7 slides from position 1
  // to 0. Code that follows a finger across frames must go by its id.
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::STATIONARY);
  EXPECT_EQ(input.FindTouch(3), nullptr);
  EXPECT_EQ(input.GetTouch(5).phase, TouchPhase::BEGAN) << "out of range gives a default touch";
}

TEST_F(InputTest, TouchQueuedWholeInOneFrameStillBeginsAndEnds) {
  input.QueueTouch(1, {10, 10}, TouchPhase::BEGAN);
  // The begin takes the first frame alone. The move and the end then share the second, so (14,13)
  // is not seen and the delta runs from (10,10) straight to (20,10).
  input.QueueTouch(1, {14, 13}, TouchPhase::MOVED);
  input.QueueTouch(1, {20, 10}, TouchPhase::ENDED);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::BEGAN);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 10));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::ENDED) << "the move merges into the end";
  EXPECT_EQ(input.GetTouch(0).position, Vec2(20, 10));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(10, 0));
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(InputTest, AccelerationTextAndAxesApplyAtTheNextFrame) {
  // The value before any event: one unit along negative z.
  EXPECT_EQ(input.Acceleration(), engine::Vec3(0, 0, -1));
  input.QueueAcceleration({0.5f, 0, -0.8f});
  // Two pieces queued before the same frame are joined in order.
  input.QueueText("ab");
  input.QueueText("ç");
  input.SetAxis("Horizontal", 3);
  input.SetAxis("Vertical", -0.25f);
  // Setting an axis does not change the reading until a frame is stepped.
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  Frame();
  EXPECT_EQ(input.Acceleration(), engine::Vec3(0.5f, 0, -0.8f));
  EXPECT_EQ(input.TypedText(), "abç");
  EXPECT_EQ(input.GetAxis("Horizontal"), 1) << "clamped";
  EXPECT_EQ(input.GetAxis("Vertical"), -0.25f);
  Frame();
  EXPECT_EQ(input.TypedText(), "") << "typed text lasts one frame";
  EXPECT_EQ(input.Acceleration(), engine::Vec3(0.5f, 0, -0.8f)) << "tilt holds until changed";
  EXPECT_EQ(input.GetAxis("Vertical"), -0.25f) << "an axis holds until changed";

  engine::Log::TakeLines();
  // No frame is stepped before the log is checked, so the message must come from the call itself.
  input.SetAxis("Sideways", 1);
  EXPECT_TRUE(engine::Log::Contains("unknown axis \"Sideways\""));
  EXPECT_EQ(input.GetAxis("Sideways"), 0);
}

}  // namespace

namespace {

// Which device was used last, after each event of a sequence; a held input leaves it as it was.
TEST_F(InputTest, TheDeviceUsedLastIsTheOneThatPressedOrPushedTheStickLast) {
  using engine::InputDevice;
  struct Step {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and must work through
    // the Input they are given.
    void (*make)(Input&);
    InputDevice after;
  };
  // The steps share one Input and their order carries the test. A stick at 0.3 does not count as
  // pushed, but -0.9 does. Setting -0.9 again after a key leaves the keyboard in place, because
  // the stick has not moved. Releases change nothing. An arrow key counts as the pad's when queued
  // with that device, and GAMEPAD_B does so even when queued without one.
  const Step steps[] = {
      {"nothing yet", [](Input&) {}, InputDevice::KEYBOARD},
      {"a stick resting a little off centre", [](Input& i) { i.SetAxis("Horizontal", 0.3f); }, InputDevice::KEYBOARD},
      {"the stick pushed", [](Input& i) { i.SetAxis("Horizontal", -0.9f); }, InputDevice::GAMEPAD},
      {"a key", [](Input& i) { i.QueueKey(Key::UP, true); }, InputDevice::KEYBOARD},
      {"the stick held where it was", [](Input& i) { i.SetAxis("Horizontal", -0.9f); }, InputDevice::KEYBOARD},
      {"a key let go", [](Input& i) { i.QueueKey(Key::UP, false); }, InputDevice::KEYBOARD},
      {"the D-pad's arrow", [](Input& i) { i.QueueKey(Key::LEFT, true, InputDevice::GAMEPAD); }, InputDevice::GAMEPAD},
      {"a touch and a click", [](Input& i) {
         // Neither the finger nor the click changes the device: it stays the gamepad from the step
         // before.
         i.QueueTouch(3, {10, 10}, TouchPhase::BEGAN);
         i.QueuePointer({5, 5}, PointerAction::DOWN);
       }, InputDevice::GAMEPAD},
      {"a key let go", [](Input& i) { i.QueueKey(Key::LEFT, false); }, InputDevice::GAMEPAD},
      {"a key", [](Input& i) { i.QueueKey(Key::SPACE, true); }, InputDevice::KEYBOARD},
      {"a pad button, whatever the host says", [](Input& i) { i.QueueKey(Key::GAMEPAD_B, true); },
       InputDevice::GAMEPAD},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.make(input);
    // The device is read after a frame, once what the step queued has been applied.
    Frame();
    EXPECT_EQ(input.LastDevice(), s.after);
  }
}

}  // namespace
