// Faults of the simulated game services: sign-ins that hang, answer late or wait at the prompt, the
// service dropping the player, reports that fail, hang or are answered twice, screens the player closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.h"

namespace game_services_faults_test {

using engine::GameScreen;
using engine::SignInMode;
using engine::SignInStatus;
using Lines = std::vector<std::string>;

// The tests talk to the simulator directly: they set a fault, make a request, step the clock and
// compare the recorded answers, the sign-in state and the stored record. SignInNow() is the usual
// starting point, since reports and screens are tried as a signed-in player. Faults for a report
// are set after it, so that they cannot disturb the sign-in.
class GameServicesFaults : public sdk_test::SdkWorld {
 protected:
  engine::LocalGameServices::Settings& Settings() { return Sdk().GamesSim().settings; }
  engine::LocalGameServices& Games() { return Sdk().GamesSim(); }
  const engine::GameServicesRecord& Record() { return Sdk().GamesSim().Record(); }
  // Waits the configured latency plus 0.02 s, so the answer has a frame to arrive on, then clears
  // the recorder so that expected lists begin after the sign-in. The assertion leaves only this
  // helper when it fails; the calling test carries on.
  void SignInNow() {
    Games().SignIn(SignInMode::SILENT);
    Seconds(Settings().latency + 0.02);
    ASSERT_TRUE(Games().IsSignedIn());
    Rec().Clear();
  }
};

TEST_F(GameServicesFaults, SignInThatHangsAnswersLateOrWaitsForThePlayer) {
  struct Case {
    const char* name;
    bool hangs;
    float delay;
    bool waitsForPlayer;
    SignInStatus playerAnswer;  // clicked at 1 s when the prompt waits
    double answeredBy;          // seconds after the request or the click; 0: never within 10 s
    const char* expected;
  };
  const Case cases[] = {
      {"hangs: no answer at all", true, 0, false, SignInStatus::SUCCESS, 0, nullptr},
      {"answers 3 s late", false, 3, false, SignInStatus::SUCCESS, 3.35, "sign in interactive SUCCESS"},
      {"prompt waits; the player signs in", false, 0, true, SignInStatus::SUCCESS, 0.35,
       "sign in interactive SUCCESS"},
      {"prompt waits; the player cancels", false, 0, true, SignInStatus::CANCELLED, 0.35,
       "sign in interactive CANCELLED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    Settings().signInHangs = c.hangs;
    Settings().signInDelay = c.delay;
    Settings().promptWaitsForPlayer = c.waitsForPlayer;
    Games().SignIn(SignInMode::INTERACTIVE);
    // A sign-in that hangs never shows its prompt; in the other rows the prompt is open as soon as
    // the request is made.
    EXPECT_EQ(Games().IsPromptOpen(), !c.hangs);
    if (c.waitsForPlayer) {
      Seconds(1.0);
      EXPECT_TRUE(Rec().entries.empty()) << "answered before the player clicked";
      EXPECT_TRUE(Games().IsPromptOpen());
      // The click closes the prompt at once, but the answer still takes the usual latency, so the
      // row's time is counted from here.
      Games().AnswerPrompt(c.playerAnswer);
      EXPECT_FALSE(Games().IsPromptOpen());
    }
    // For the hanging row silence is the expected result, so it ends here without the timing
    // checks.
    if (c.answeredBy == 0) {
      Seconds(10);
      EXPECT_TRUE(Rec().entries.empty());
      EXPECT_FALSE(Games().IsSignedIn());
      continue;
    }
    // The answer must fall in a window from 0.1 s before the row's time to 0.05 s after it. For
    // the 3 s delay with 3.35 that means between 3.25 s and 3.40 s.
    Seconds(c.answeredBy - 0.1);
    EXPECT_TRUE(Rec().entries.empty()) << "answered too early";
    Seconds(0.15);
    EXPECT_EQ(Rec().Lines(), Lines{c.expected});
    // The late row also holds SUCCESS although nobody clicks there, so the same comparison serves
    // every answered row.
    EXPECT_EQ(Games().IsSignedIn(), c.playerAnswer == SignInStatus::SUCCESS);
    EXPECT_FALSE(Games().IsPromptOpen());
  }
}

TEST_F(GameServicesFaults, ThePromptAnsweredByThePlayerIsNotAnsweredAgainByItself) {
  // If the prompt still answered by itself after the click, this outcome would sign the player in
  // and add a second line. Cancelling makes the two answers easy to tell apart.
  Settings().signInOutcome = SignInStatus::SUCCESS;
  Games().SignIn(SignInMode::INTERACTIVE);
  Games().AnswerPrompt(SignInStatus::CANCELLED);
  Seconds(2);
  EXPECT_EQ(Rec().Lines(), Lines{"sign in interactive CANCELLED"});
  EXPECT_FALSE(Games().IsSignedIn());
}

TEST_F(GameServicesFaults, TheServiceDropsThePlayerByItself) {
  Settings().dropSignInAfter = 2.0f;
  SignInNow();
  // 1.9 s stops short of the 2 s limit and the next 0.2 s goes past it, even with the small margin
  // SignInNow() has already used.
  Seconds(1.9);
  EXPECT_TRUE(Games().IsSignedIn());
  Seconds(0.2);
  EXPECT_FALSE(Games().IsSignedIn());
  EXPECT_EQ(Rec().Lines(), Lines{"signed out"});
  // A new sign-in gets its own time; the old timer does not cut it short.
  Settings().dropSignInAfter = 0;
  // A limit of 0 means the player is not dropped. The 5 s that follow outlast the earlier 2 s, so
  // a timer left from the first sign-in would show.
  SignInNow();
  Seconds(5);
  EXPECT_TRUE(Games().IsSignedIn());
}

TEST_F(GameServicesFaults, ReportsThatFailHangOrAreAnsweredTwice) {
  struct Case {
    const char* name;
    int failNext;
    bool hang;
    bool twice;
    Lines expected;
    bool kept;
    int64_t postCount;
  };
  const Case cases[] = {
      {"the service fails them",
       2,
       false,
       false,
       {"achievement a SERVER_ERROR", "score board 500 SERVER_ERROR"},
       false,
       0},
      {"they hang", 0, true, false, {}, false, 0},
      {"each answer comes twice",
       0,
       false,
       true,
       {"achievement a ok", "score board 500 ok best 500 new", "achievement a ok",
        "score board 500 ok best 500 new"},
       true,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    SignInNow();
    // A count of 2 covers exactly the achievement and the score, so nothing is left armed for the
    // retry at the end of the row.
    Settings().failNextReports = c.failNext;
    Settings().reportsHang = c.hang;
    Settings().reportsTwice = c.twice;
    Games().UnlockAchievement("a");
    Games().SubmitScore("board", 500);
    Seconds(5);
    // Doubled answers come as the whole pair again, achievement then score, not as each line twice
    // in a row.
    EXPECT_EQ(Rec().Lines(), c.expected);
    EXPECT_EQ(Record().achievements.count("a") > 0, c.kept);
    auto board = Record().leaderboards.find("board");
    // A board that was never stored counts as 0 posts. In the doubled row the count is 1: the
    // second answer is only heard again and does not record a second post.
    EXPECT_EQ(board == Record().leaderboards.end() ? 0 : board->second.postCount, c.postCount);

    // Once the fault is gone, the same reports go through.
    Settings().reportsHang = false;
    Settings().reportsTwice = false;
    Rec().Clear();
    Games().UnlockAchievement("a");
    Seconds(1);
    // at() throws if the entry is absent, so this checks both that the unlock was stored and that
    // it is set.
    EXPECT_TRUE(Record().achievements.at("a").unlocked);
  }
}

TEST_F(GameServicesFaults, AScreenStaysUntilThePlayerClosesIt) {
  SignInNow();
  Games().ShowAchievements();
  Seconds(30);
  ASSERT_TRUE(Games().IsScreenOpen());
  EXPECT_EQ(Games().OpenScreen(), GameScreen::ACHIEVEMENTS);
  Games().CloseScreen();
  EXPECT_FALSE(Games().IsScreenOpen());
  Games().CloseScreen();  // a second close does nothing
  Frames(2);
  // One line for two calls to CloseScreen(): the second is not reported.
  EXPECT_EQ(Rec().Lines(), Lines{"achievements closed"});
}

}  // namespace game_services_faults_test
