#pragma once
// The game-services client simulated on the device. The "service side" is a GameServicesRecord kept
// in <services-folder>/game_services.json, so achievements and best scores outlive the process the
// way an online account does. Requests and outcomes are logged ("game services: ..."); the player's
// name and id are not.
//
// Settings are read when a request is made and may be changed at any time. A request is checked
// when it is made (signed in, online, known id) and applied to the record when its answer arrives,
// as a server would: an answer still on its way when the process ends never happened.

#include <cstdint>
#include <functional>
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
  bool offline = false;  // sign-in fails and reports fail with OFFLINE
  // 0: a service screen stays until the player closes it (CloseScreen); more: the simulated
  // player leaves it by itself after that many seconds.
  float screenDuration = 0.0f;
  bool signOutOnScreen = false;  // the player signs out on the service's own screen
  std::string playerId = "local-player";
  std::string playerName = "Player";
  // The service's achievements and leaderboards. Empty lists accept any id (every achievement
  // then has no steps); otherwise other ids fail with UNKNOWN_ID, as a misspelt id would.
  std::vector<AchievementDefinition> achievements;
  std::vector<std::string> leaderboards;

  // faults of the account
  bool signInHangs = false;  // a sign-in is never answered (its prompt never shows)
  float signInDelay = 0.0f;  // seconds a sign-in answers later than `latency`
  // The interactive prompt waits for AnswerPrompt (a player's click) instead of answering by
  // itself with signInOutcome once `latency` has passed.
  bool promptWaitsForPlayer = false;
  float dropSignInAfter = 0.0f;  // more than 0: the service signs the player out that long after a sign-in
  // faults of reports (unlocks, increments, scores)
  int failNextReports = 0;    // the next n reports the service takes are answered SERVER_ERROR
  bool reportsHang = false;   // reports made now are never answered nor kept
  bool reportsTwice = false;  // every answer to a report made now is delivered twice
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

  // The sign-in prompt and the service screens, for whoever draws them (the player's clicks).
  bool IsPromptOpen() const { return promptOpen_; }
  // The player's answer at the prompt: SUCCESS signs in (unless offline), anything else answers
  // the sign-in with it. Nothing when no prompt is open.
  void AnswerPrompt(SignInStatus status);
  // The open service screen, when IsScreenOpen().
  GameScreen OpenScreen() const { return openScreen_; }
  // The player leaves the open service screen; onScreenClosed follows. Nothing when none is open.
  void CloseScreen();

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
  void ApplyAchievement(const std::string& id, int addSteps, bool unlock, int answers);
  void FinishSignIn(SignInMode mode, SignInStatus status, std::string id, std::string name);
  void BecomeSignedOut(const char* why);
  void ShowScreen(GameScreen screen);
  void FinishScreen(GameScreen screen, uint64_t visit);
  // How many times the answer to a report made now is delivered: 0 (it hangs), 1 or 2.
  int ReportAnswers() const;
  void PostFailedAchievement(std::string_view id, GameServicesError error, const char* what);
  void FinishPrompt(SignInStatus status, uint64_t generation);

  bool promptOpen_ = false;
  SignInMode promptMode_ = SignInMode::INTERACTIVE;
  uint64_t promptGeneration_ = 0;  // bumped when the player answers: the automatic answer is then stale
  uint64_t session_ = 0;           // counts sign-ins, so a drop timer of an old one does nothing
  GameScreen openScreen_ = GameScreen::ACHIEVEMENTS;
  uint64_t screenVisit_ = 0;

  CallbackQueue& queue_;
  GameServicesRecord record_;
  bool signedIn_ = false;
  bool screenOpen_ = false;
  std::string playerId_;
  std::string playerName_;
};

}  // namespace engine
