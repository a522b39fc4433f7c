// Simulated game services: sign-in outcomes, achievements, leaderboards and the service screens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.h"

namespace {

using engine::SignInMode;
using engine::SignInStatus;
using Lines = std::vector<std::string>;

// Tests change the simulation through Settings(), act as the game through Games(), and read what
// the service itself has stored through Record().
class GameServicesTest : public sdk_test::SdkWorld {
 protected:
  engine::LocalGameServices::Settings& Settings() { return Sdk().GamesSim().settings; }
  engine::GameServices& Games() { return Sdk().Games(); }
  const engine::GameServicesRecord& Record() { return Sdk().GamesSim().Record(); }
  // Leaves the player signed in and the recorder empty, so a test's expected lines start after the
  // sign-in. ASSERT_TRUE returns from this helper alone: if the sign-in fails, the test body still
  // goes on and the recorder keeps its lines.
  void SignInNow() {
    Games().SignIn(SignInMode::INTERACTIVE);
    Seconds(Settings().latency + 0.02);
    ASSERT_TRUE(Games().IsSignedIn());
    Rec().Clear();
  }
  // The extra 0.02 s is a little more than one frame of 1/60 s, so an answer due exactly at the
  // latency has been delivered when this returns. The latency is read at each call, so a test may
  // change it in between.
  void Answer() { Seconds(Settings().latency + 0.02); }
};

// Each case asks once and looks on both sides of the 0.5 s latency: at about 0.45 s nothing may
// have changed, and at about 0.55 s the one answer must be there.
TEST_F(GameServicesTest, SignInOutcomes) {
  struct Case {
    const char* name;
    SignInMode mode;
    SignInStatus outcome;
    bool offline;
    const char* expected;
  };
  const Case cases[] = {
      {"interactive, player signs in", SignInMode::INTERACTIVE, SignInStatus::SUCCESS, false,
       "sign in interactive SUCCESS"},
      {"interactive, service fails", SignInMode::INTERACTIVE, SignInStatus::FAILED, false,
       "sign in interactive FAILED"},
      {"interactive, player cancels", SignInMode::INTERACTIVE, SignInStatus::CANCELLED, false,
       "sign in interactive CANCELLED"},
      {"silent, no prompt needed", SignInMode::SILENT, SignInStatus::SUCCESS, false,
       "sign in silent SUCCESS"},
      {"silent cannot be cancelled, it fails", SignInMode::SILENT, SignInStatus::CANCELLED, false,
       "sign in silent FAILED"},
      {"offline", SignInMode::INTERACTIVE, SignInStatus::SUCCESS, true, "sign in interactive FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since a player signed in by one case would otherwise still be
    // signed in for the next. The settings go with the old world, so they are set again below.
    Make();
    Settings().latency = 0.5f;
    Settings().signInOutcome = c.outcome;
    Settings().offline = c.offline;
    Settings().playerName = "Ana";
    Games().SignIn(c.mode);
    Seconds(0.45);
    EXPECT_FALSE(Games().IsSignedIn()) << "signed in before the answer";
    EXPECT_TRUE(Rec().Lines().empty());
    Seconds(0.1);
    // The whole list is compared, so a second answer would fail the test as surely as a wrong one.
    EXPECT_EQ(Rec().Lines(), Lines{c.expected});
    // Success is taken from the expected line and not from `outcome`, because the two can differ:
    // the offline case is set to SUCCESS and still has to fail.
    const bool success = std::string(c.expected).ends_with("SUCCESS");
    EXPECT_EQ(Games().IsSignedIn(), success);
    EXPECT_EQ(Games().PlayerName(), success ? "Ana" : "");
    EXPECT_EQ(Games().PlayerId().empty(), !success);
  }
}

// Both ways of losing the player change the state at once, while the game hears of it through
// onSignedOut in the next frame. That is why each half checks IsSignedIn before it steps.
TEST_F(GameServicesTest, SignOutAndServiceDroppingThePlayer) {
  SignInNow();
  Games().SignOut();
  EXPECT_FALSE(Games().IsSignedIn()) << "signing out is immediate";
  EXPECT_TRUE(Games().PlayerName().empty());
  Frames(1);
  EXPECT_EQ(Rec().Lines(), Lines{"signed out"});

  // Signing in again also clears the recorder, so the second comparison sees its own "signed out"
  // and not the first one.
  SignInNow();
  Sdk().GamesSim().DropSignIn();
  EXPECT_FALSE(Games().IsSignedIn());
  Frames(1);
  EXPECT_EQ(Rec().Lines(), Lines{"signed out"});
}

// The same unlock is tried signed out, then offline, then twice in good order. A refusal comes
// back through the same report event as a success, with an error name in place of "ok".
TEST_F(GameServicesTest, UnlockIsIdempotentAndNeedsASignedInOnlinePlayer) {
  Games().UnlockAchievement("first_run");  // signed out
  Answer();
  EXPECT_EQ(Rec().Lines(), Lines{"achievement first_run NOT_SIGNED_IN"});
  SignInNow();
  Settings().offline = true;
  Games().UnlockAchievement("first_run");
  Answer();
  EXPECT_TRUE(Record().achievements.empty()) << "a failed report leaves nothing on the service";
  Settings().offline = false;
  Games().UnlockAchievement("first_run");
  Games().UnlockAchievement("first_run");
  Answer();
  // The NOT_SIGNED_IN line is gone because SignInNow cleared the recorder. The repeated unlock is
  // answered "ok" like the first, so a game may send it again without handling an error.
  EXPECT_EQ(Rec().Lines(),
            (Lines{"achievement first_run OFFLINE", "achievement first_run ok", "achievement first_run ok"}));
  ASSERT_EQ(Record().achievements.size(), 1u);
  EXPECT_TRUE(Record().achievements.at("first_run").unlocked);
}

// With a total of 5, adding 2 gives 2 steps and stays locked; adding 4 more would make 6, so the
// count stops at 5 and the achievement unlocks.
TEST_F(GameServicesTest, IncrementalAchievementsCountStepsUpToTheTotal) {
  // A total of 0 makes an achievement that can't be counted in steps, which the NOT_INCREMENTAL
  // case below relies on. Once this list is set, an id outside it is refused as UNKNOWN_ID.
  Settings().achievements = {{"collector", 5}, {"one_shot", 0}};
  SignInNow();
  Games().IncrementAchievement("collector", 2);
  Answer();
  EXPECT_FALSE(Rec().lastAchievement.unlocked);
  EXPECT_EQ(Rec().lastAchievement.steps, 2);
  EXPECT_EQ(Rec().lastAchievement.totalSteps, 5);
  Games().IncrementAchievement("collector", 4);
  Answer();
  EXPECT_TRUE(Rec().lastAchievement.unlocked);
  EXPECT_EQ(Rec().lastAchievement.steps, 5) << "steps stop at the total";
  EXPECT_EQ(Record().achievements.at("collector"), (engine::GameServicesRecord::Achievement{true, 5}));

  struct Refusal {
    const char* id;
    int steps;
    const char* expected;
  };
  // The last case expects two spaces, because the recorder puts the empty id between two
  // separators.
  const Refusal refusals[] = {
      {"one_shot", 1, "achievement one_shot NOT_INCREMENTAL"},
      {"misspelt", 1, "achievement misspelt UNKNOWN_ID"},
      {"collector", 0, "achievement collector INVALID_ARGUMENT"},
      {"", 1, "achievement  INVALID_ARGUMENT"},
  };
  for (const Refusal& r : refusals) {
    Rec().Clear();
    Games().IncrementAchievement(r.id, r.steps);
    Answer();
    EXPECT_EQ(Rec().Lines(), Lines{r.expected});
  }
  Rec().Clear();
  Games().UnlockAchievement("misspelt");
  Answer();
  EXPECT_EQ(Rec().Lines(), Lines{"achievement misspelt UNKNOWN_ID"});
  // Only "collector" is stored: none of the refused calls created an entry for its id.
  EXPECT_EQ(Record().achievements.size(), 1u);
}

// Every accepted post is kept in order, also those below the best, while a post to a board that
// isn't in the settings is refused and creates no board.
TEST_F(GameServicesTest, LeaderboardKeepsTheBestAndRecordsEveryPost) {
  Settings().leaderboards = {"park"};
  SignInNow();
  // All five posts are sent before time moves, so this also checks that answers come in the order
  // of asking and that each carries the best as it stood at that post.
  for (int64_t score : {500, 1200, 800, 1200}) Games().SubmitScore("park", score);
  Games().SubmitScore("moon", 10);
  Answer();
  // 500 and the first 1200 raise the best and are marked new. 800 is lower and the second 1200
  // only equals the best, so neither is new.
  EXPECT_EQ(Rec().Lines(), (Lines{"score park 500 ok best 500 new", "score park 1200 ok best 1200 new",
                                  "score park 800 ok best 1200", "score park 1200 ok best 1200",
                                  "score moon 10 UNKNOWN_ID"}));
  const engine::GameServicesRecord::Leaderboard& park = Record().leaderboards.at("park");
  EXPECT_EQ(park.best, 1200);
  EXPECT_EQ(park.postCount, 4);
  EXPECT_EQ(park.posts, (std::vector<int64_t>{500, 1200, 800, 1200}));
  EXPECT_EQ(Record().leaderboards.count("moon"), 0u);
}

// A load asked while signed out is still answered, with ok false, so a game waiting for the list
// isn't left hanging.
TEST_F(GameServicesTest, LoadAchievementsListsWhatTheServiceHas) {
  Games().LoadAchievements();
  Answer();
  EXPECT_FALSE(Rec().lastLoad.ok);
  SignInNow();
  Games().UnlockAchievement("b");
  Games().UnlockAchievement("a");
  Games().LoadAchievements();  // answered after the unlocks, which were asked first
  Answer();
  ASSERT_TRUE(Rec().lastLoad.ok);
  ASSERT_EQ(Rec().lastLoad.achievements.size(), 2u);
  // "b" was unlocked first but "a" is listed first, so the list doesn't follow the order of
  // unlocking. Index 1 below is therefore "b".
  EXPECT_EQ(Rec().lastLoad.achievements[0].id, "a");
  EXPECT_TRUE(Rec().lastLoad.achievements[1].unlocked);
}

// Every request for a screen ends in onScreenClosed, whose `shown` flag tells a screen that closed
// from one that never opened.
TEST_F(GameServicesTest, ServiceScreensOpenOnlyWhenSignedInAndCloseLater) {
  Settings().screenDuration = 1.0f;
  Games().ShowAchievements();
  Frames(1);
  EXPECT_EQ(Rec().Lines(), Lines{"achievements not shown"});
  EXPECT_FALSE(Games().IsScreenOpen());

  SignInNow();
  Games().ShowLeaderboards();
  EXPECT_TRUE(Games().IsScreenOpen());
  // Refused at once while the leaderboards stay up. SignInNow has cleared the earlier refusal, so
  // the "achievements not shown" expected below comes from this call, and it arrives before
  // "leaderboards closed".
  Games().ShowAchievements();  // one service screen at a time
  Seconds(0.9);
  EXPECT_TRUE(Games().IsScreenOpen());
  // 0.9 s and 0.15 s make 1.05 s, just past the screen's duration of 1 s.
  Seconds(0.15);
  EXPECT_FALSE(Games().IsScreenOpen());
  EXPECT_EQ(Rec().Lines(), (Lines{"achievements not shown", "leaderboards closed"}));

  // The player signs out on the service's own screen; the game hears it when the screen closes.
  Rec().Clear();
  Settings().signOutOnScreen = true;
  Games().ShowAchievements();
  Seconds(1.05);
  EXPECT_FALSE(Games().IsSignedIn());
  // One more frame lets the sign-out event arrive. The expected order matters to a game: it hears
  // that the screen closed before it hears that the player is gone.
  Frames(1);
  EXPECT_EQ(Rec().Lines(), (Lines{"achievements closed", "signed out"}));
}

}  // namespace
