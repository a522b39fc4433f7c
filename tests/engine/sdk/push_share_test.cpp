// Push notifications follow the player's option once the service is ready; the share sheet answers
// shared, cancelled or failed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Sim() sets how the service behaves and plays the device's part; Push() is the interface the game
// uses. Both come from the same Sdk.
class PushTest : public sdk_test::SdkWorld {
 protected:
  engine::LocalPush& Sim() { return Sdk().PushSim(); }
  engine::PushService& Push() { return Sdk().Push(); }
};

// Keeps the wish (WantsSubscription) apart from what the device really is (IsSubscribed). The wish
// changes at once and may be set before Initialize; the device follows one latency later.
TEST_F(PushTest, SubscriptionFollowsTheOptionOnceReady) {
  Sim().settings.latency = 0.5f;
  Push().SetSubscribed(false);  // the stored option, before the service is up
  Push().Initialize("8f2b0c3e-1a2b-4c5d-9e8f-0123456789ab");
  EXPECT_EQ(Push().State(), engine::PushState::INITIALISING);
  Seconds(0.55);
  EXPECT_EQ(Push().State(), engine::PushState::READY);
  // A second wait, after READY, gives a wrong subscription time to arrive. Without it the check
  // below could pass merely because it looked too early.
  Seconds(0.55);
  EXPECT_FALSE(Push().IsSubscribed());

  Push().SetSubscribed(true);
  EXPECT_TRUE(Push().WantsSubscription());
  EXPECT_FALSE(Push().IsSubscribed()) << "the device follows once the service answers";
  Seconds(0.55);
  EXPECT_TRUE(Push().IsSubscribed());
  // Quick toggles end in the last wish, with one change reported per real change.
  Push().SetSubscribed(false);
  Push().SetSubscribed(true);
  Push().SetSubscribed(false);
  Seconds(0.55);
  EXPECT_FALSE(Push().IsSubscribed());
  // The initial wish of false adds no line, since the device was never subscribed. The three quick
  // toggles add a single "push unsubscribed", for the one real change from on to off.
  EXPECT_EQ(Rec().Lines(), (Lines{"push ready", "push subscribed", "push unsubscribed"}));
}

// In every case the player wants notifications and one is opened, yet the device stays
// unsubscribed and the game hears of no opening.
TEST_F(PushTest, FailuresLeaveTheDeviceUnsubscribed) {
  struct Case {
    const char* name;
    const char* appId;
    bool initFails;
    bool permissionDenied;
    Lines expected;
    // Last and with a default, so that the cases which do get an answer can leave it out.
    bool hangs = false;
  };
  // A denied permission isn't a failed start: the service reports "push ready" and only the
  // subscription never comes.
  const Case cases[] = {
      {"no app id", "", false, false, {"push failed"}},
      {"service refuses", "app", true, false, {"push failed"}},
      {"player denied notifications", "app", false, true, {"push ready"}},
      {"service never answers", "app", false, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    Sim().settings.latency = 0.1f;
    Sim().settings.initFails = c.initFails;
    Sim().settings.permissionDenied = c.permissionDenied;
    Sim().settings.initNeverAnswers = c.hangs;
    Push().Initialize(c.appId);
    Push().SetSubscribed(true);
    Seconds(0.5);
    if (c.hangs) {
      // A minute of game time, far beyond the 0.1 s latency, shows that the state doesn't turn
      // into a failure by itself.
      Seconds(60);
      EXPECT_EQ(Push().State(), engine::PushState::INITIALISING);
      EXPECT_TRUE(Push().WantsSubscription()) << "the wish is kept for an answer that may yet come";
    }
    Sim().SimulateNotificationOpened("promo");
    Frames(1);
    EXPECT_FALSE(Push().IsSubscribed());
    EXPECT_EQ(Rec().Lines(), c.expected);
  }
}

TEST_F(PushTest, OpenedNotificationReachesTheGameWhenSubscribed) {
  // Even without latency the answers come with the frames, not inside Initialize, so two frames
  // are stepped before the subscription is checked.
  Sim().settings.latency = 0;
  Push().Initialize("app");
  Frames(2);
  ASSERT_TRUE(Push().IsSubscribed()) << "subscribed by default";
  Sim().SimulateNotificationOpened("daily");
  Frames(1);
  EXPECT_EQ(Rec().Lines(), (Lines{"push ready", "push subscribed", "push opened daily"}));
}

using ShareTest = sdk_test::SdkWorld;

// Four requests, of which the second and the fourth are refused. The recorder lists results in the
// order they are answered, and Requests() lists them in the order they were asked.
TEST_F(ShareTest, Outcomes) {
  engine::LocalShareSheet& sim = Sdk().ShareSim();
  sim.settings.waitsForPlayer = false;  // answered by itself, as a script that never looks
  sim.settings.latency = 0.5f;
  Sdk().Share().ShareText("Run with me! https://example.com/game");
  EXPECT_TRUE(Sdk().Share().IsOpen());
  Sdk().Share().ShareText("second while open");
  Seconds(0.55);
  // Set only after the first sheet has answered, so it affects the second sheet alone.
  sim.settings.userCancels = true;
  Sdk().Share().ShareText("I ran 1200 m");
  // Empty, and also asked while a sheet is open. It fails without disturbing the open sheet, which
  // is still cancelled later.
  Sdk().Share().ShareText("");
  Seconds(0.55);
  // Each refusal is heard before the sheet that was already open: "second while open" fails before
  // the first text is shared, and the empty text fails before the second sheet is cancelled.
  EXPECT_EQ(Rec().Lines(), (Lines{"share FAILED", "share SHARED", "share FAILED", "share CANCELLED"}));
  // Refused requests are kept too, so the two sheets that opened are at indexes 0 and 2.
  ASSERT_EQ(sim.Requests().size(), 4u);
  EXPECT_EQ(sim.Requests()[0].text, "Run with me! https://example.com/game");
  EXPECT_EQ(sim.Requests()[0].result, engine::ShareResult::SHARED);
  EXPECT_EQ(sim.Requests()[2].result, engine::ShareResult::CANCELLED);
}

}  // namespace
