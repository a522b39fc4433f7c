#pragma once
// The game-services client simulated on the device. The "service side" is a GameServicesRecord kept
// in <services-folder>/game_services.json, so achievements and best scores outlive the process the
// way an online account does. Requests and outcomes are logged ("game services: ..."); the player's
// name and id are not.
//
// Settings are read when a request is made and may be changed at any time. A request is checked
// when it is made (signed in, online, known id) and applied to the record when its answer arrives,
// as a server would: an answer still on its way when the process ends never happened.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_ops.h"
#include "engine/sdk/callback_queue.h"
#include "engine/sdk/game_services.h"
#include "engine/sdk/game_services_record.h"

namespace engine {

// One achievement as the service defines it.
struct AchievementDefinition {
  std::string id;
  int totalSteps = 0;  // 0: unlocked in one go; more: an achievement with steps
};

struct LocalGameServicesSettings {
  float latency = 0.3f;  // unscaled seconds from any request to its answer
  // What the player does at a sign-in prompt. A silent sign-in cannot prompt, so CANCELLED
  // answers it with FAILED.
  SignInStatus signInOutcome = SignInStatus::SUCCESS;
  bool offline = false;          // sign-in fails and reports fail with OFFLINE
  float screenDuration = 2.0f;   // how long the player stays on a service screen
  bool signOutOnScreen = false;  // the player signs out on the service's own screen
  std::string playerId = "local-player";
  std::string playerName = "Player";
  // The service's achievements and leaderboards. Empty lists accept any id (every achievement
  // then has no steps); otherwise other ids fail with UNKNOWN_ID, as a misspelt id would.
  std::vector<AchievementDefinition> achievements;
  std::vector<std::string> leaderboards;
};

class LocalGameServices final : public GameServices {
 public:
  using Settings = LocalGameServicesSettings;

  LocalGameServices(CallbackQueue& queue, Settings initial = {}, FileOps& ops = FileOps::System());

  Settings settings;

  // Loads the account record from <folder>/game_services.json; empty keeps it in memory only.
  bool Open(const std::string& servicesFolder) { return record_.Open(servicesFolder); }
  const GameServicesRecord& Record() const { return record_; }

  // The service drops the account, as when the player signs out in another app.
  void DropSignIn();

  void SignIn(SignInMode mode) override;
  void SignOut() override;
  bool IsSignedIn() const override { return signedIn_; }
  const std::string& PlayerId() const override { return playerId_; }
  const std::string& PlayerName() const override { return playerName_; }

  void UnlockAchievement(std::string_view id) override;
  void IncrementAchievement(std::string_view id, int steps) override;
  void SubmitScore(std::string_view leaderboardId, int64_t score) override;
  void LoadAchievements() override;

  void ShowAchievements() override { ShowScreen(GameScreen::ACHIEVEMENTS); }
  void ShowLeaderboards() override { ShowScreen(GameScreen::LEADERBOARDS); }
  bool IsScreenOpen() const override { return screenOpen_; }

 private:
  // Why a report cannot be made now, or NONE.
  GameServicesError CheckReport(std::string_view id) const;
  const AchievementDefinition* FindDefinition(std::string_view id) const;
  bool KnownLeaderboard(std::string_view id) const;
  void ApplyAchievement(const std::string& id, int addSteps, bool unlock);
  void FinishSignIn(SignInMode mode, SignInStatus status, std::string id, std::string name);
  void BecomeSignedOut(const char* why);
  void ShowScreen(GameScreen screen);

  CallbackQueue& queue_;
  GameServicesRecord record_;
  bool signedIn_ = false;
  bool screenOpen_ = false;
  std::string playerId_;
  std::string playerName_;
};

}  // namespace engine
