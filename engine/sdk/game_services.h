#pragma once
// The online game-services client as the game sees it: a player account, achievements and
// leaderboards, and the service's own screens for them. Every answer arrives later through the
// events below, on the main thread at the start of a frame (see CallbackQueue).
//
// Reports need a signed-in player; without one, or without a connection, they are answered with a
// failure and the service keeps nothing, so the caller can try again later.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

enum class SignInMode {
  SILENT,       // no prompt: succeeds only if the player can be signed in without being asked
  INTERACTIVE,  // may show the service's sign-in prompt, which the player can cancel
};
enum class SignInStatus { SUCCESS, FAILED, CANCELLED };

enum class GameServicesError {
  NONE,
  NOT_SIGNED_IN,
  OFFLINE,
  UNKNOWN_ID,        // the service has no achievement or leaderboard by that id
  NOT_INCREMENTAL,   // steps for an achievement that has none
  INVALID_ARGUMENT,  // an empty id, steps below 1
  SERVER_ERROR,      // the service took the request and failed it; nothing was kept
};

enum class GameScreen { ACHIEVEMENTS, LEADERBOARDS };

struct AchievementReport {
  std::string id;
  bool ok = false;
  GameServicesError error = GameServicesError::NONE;
  bool unlocked = false;  // as the service now has it
  int steps = 0;
  int totalSteps = 0;  // 0 for an achievement without steps
};

struct ScoreReport {
  std::string leaderboardId;
  int64_t score = 0;
  bool ok = false;
  GameServicesError error = GameServicesError::NONE;
  int64_t best = 0;      // the player's best on that leaderboard after this post
  bool newBest = false;  // this post is the best
};

struct AchievementStatus {
  std::string id;
  bool unlocked = false;
  int steps = 0;
};

struct AchievementsLoad {
  bool ok = false;
  GameServicesError error = GameServicesError::NONE;
  std::vector<AchievementStatus> achievements;  // every achievement the player has progress in
};

const char* SignInStatusName(SignInStatus status);
const char* GameServicesErrorName(GameServicesError error);
const char* GameScreenName(GameScreen screen);

class GameServices {
 public:
  virtual ~GameServices() = default;

  // account
  virtual void SignIn(SignInMode mode) = 0;  // onSignInFinished follows
  // Signs out at once; onSignedOut follows.
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  // Empty while signed out.
  virtual const std::string& PlayerId() const = 0;
  virtual const std::string& PlayerName() const = 0;

  // reports
  virtual void UnlockAchievement(std::string_view id) = 0;  // onAchievementReported follows
  virtual void IncrementAchievement(std::string_view id, int steps) = 0;
  // The service keeps the best score per leaderboard (higher is better); every post is answered.
  virtual void SubmitScore(std::string_view leaderboardId, int64_t score) = 0;  // onScoreReported
  virtual void LoadAchievements() = 0;  // onAchievementsLoaded follows

  // The service's own screens. onScreenClosed follows when the player leaves, or at once with
  // `shown` false when the screen could not open (signed out, offline). An interactive sign-in may
  // show the service's sign-in prompt the same way; onSignInFinished follows it.
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboards() = 0;  // all leaderboards
  virtual bool IsScreenOpen() const = 0;

  // events
  Event<SignInMode, SignInStatus> onSignInFinished;
  // The player is no longer signed in: SignOut, or the service dropped the account (for example
  // the player signed out on one of the service's own screens).
  Event<> onSignedOut;
  Event<const AchievementReport&> onAchievementReported;
  Event<const ScoreReport&> onScoreReported;
  Event<const AchievementsLoad&> onAchievementsLoaded;
  Event<GameScreen, bool /*shown*/> onScreenClosed;
};

}  // namespace engine
