/*
 * Plays the part of an online game account on the device. Sign-in, reports and screens are judged
 * at once against the settings and the current state, and their outcomes are posted to the
 * callback queue, from where signals are raised and the record is changed. Sign-ins that get an
 * answer all end in FinishSignIn. Reports pass their checks, then the scripted faults, and only
 * the callback of an accepted one touches the record. Callbacks that may arrive too late carry a
 * counter value from when they were posted and do nothing once that counter has moved on.
 */
#include "engine/sdk/local_game_services.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/sdk/log_quote.h"

namespace engine {
namespace {

const char* ModeName(SignInMode mode) { return mode == SignInMode::SILENT ? "silent" : "interactive"; }

}  // namespace

LocalGameServices::LocalGameServices(CallbackQueue& queue, Settings initial, FileOps& ops)
    : settings(std::move(initial)), queue_(queue), record_(ops) {}

// ---- account ------------------------------------------------------------------------------------

void LocalGameServices::SignIn(SignInMode mode) {
  Log::Line(Concat("game services: sign in (", ModeName(mode), ")"));
  // A player who is already signed in is still answered, because the hang applies only to a
  // sign-in that would change the account.
  if (!signedIn_ && settings.signInHangs) {
    Log::Line(Concat("game services: sign in (", ModeName(mode), ") hangs; no answer will come"));
    return;
  }
  // With latency 0.3 and signInDelay 2, a signed-out player is answered after 2.3 seconds and a
  // signed-in one after 0.3.
  const double delay = settings.latency + (signedIn_ ? 0.0 : settings.signInDelay);
  SignInStatus status = SignInStatus::SUCCESS;
  if (signedIn_) {
    status = SignInStatus::SUCCESS;
  } else if (settings.offline) {
    status = SignInStatus::FAILED;
  } else if (mode == SignInMode::INTERACTIVE) {
    // The prompt is up while the answer is on its way, or until the player answers it.
    if (!promptOpen_) Log::Line("game services: sign-in prompt shown");
    // The offline case was handled above, so a prompt opens only while online. A second
    // interactive request during an open prompt posts its own automatic answer under the same
    // generation, and both answers then reach FinishSignIn.
    promptOpen_ = true;
    promptMode_ = mode;
    if (settings.promptWaitsForPlayer) return;
    // The outcome is fixed now, but the player's id and name are read from the settings in
    // FinishPrompt. The silent route below captures all three at the request.
    queue_.Post(delay, [this, status = settings.signInOutcome, generation = promptGeneration_] {
      FinishPrompt(status, generation);
    });
    return;
  } else {
    status = settings.signInOutcome;
    if (status == SignInStatus::CANCELLED) status = SignInStatus::FAILED;
  }
  queue_.Post(delay, [this, mode, status, id = settings.playerId, name = settings.playerName] {
    FinishSignIn(mode, status, id, name);
  });
}

void LocalGameServices::FinishPrompt(SignInStatus status, uint64_t generation) {
  if (generation != promptGeneration_) return;  // the player answered first
  // When two automatic answers share a generation, the second finds the prompt already closed and
  // logs no second closing.
  if (promptOpen_) Log::Line("game services: sign-in prompt closed");
  promptOpen_ = false;
  FinishSignIn(SignInMode::INTERACTIVE, status, settings.playerId, settings.playerName);
}

void LocalGameServices::AnswerPrompt(SignInStatus status) {
  if (!promptOpen_) return;
  // Makes the automatic answer stale: one posted under generation 0 finds 1 in FinishPrompt and
  // returns, so the prompt is not answered twice.
  ++promptGeneration_;
  promptOpen_ = false;
  Log::Line(Concat("game services: sign-in prompt answered ", SignInStatusName(status)));
  // The prompt opened while online, but the connection may have been switched off since, so a
  // success is checked again here. The line logged above keeps the player's own answer.
  if (status == SignInStatus::SUCCESS && settings.offline) status = SignInStatus::FAILED;
  queue_.Post(settings.latency, [this, mode = promptMode_, status, id = settings.playerId,
                                 name = settings.playerName] { FinishSignIn(mode, status, id, name); });
}

void LocalGameServices::FinishSignIn(SignInMode mode, SignInStatus status, std::string id, std::string name) {
  // A success while already signed in leaves the id, the name, the session and its drop timer as
  // they are; listeners are still told below.
  if (status == SignInStatus::SUCCESS && !signedIn_) {
    signedIn_ = true;
    playerId_ = std::move(id);
    playerName_ = std::move(name);
    ++session_;
    if (settings.dropSignInAfter > 0)
      queue_.Post(settings.dropSignInAfter, [this, session = session_] {
        // If the player signed out and in again, session 1's timer finds session_ at 2 and leaves
        // the new sign-in alone. The signedIn_ test covers a sign-out with no new sign-in, since
        // signing out does not change session_.
        if (signedIn_ && session_ == session) BecomeSignedOut("the service signed the player out");
      });
  }
  Log::Line(Concat("game services: sign in (", ModeName(mode), ") answered ", SignInStatusName(status),
                   settings.offline && status == SignInStatus::FAILED ? " (offline)" : ""));
  // Raised last, so a listener that asks IsSignedIn or PlayerId sees the finished state.
  onSignInFinished.Raise(mode, status);
}

void LocalGameServices::SignOut() {
  if (!signedIn_) {
    Log::Line("game services: sign out while signed out; ignored");
    return;
  }
  BecomeSignedOut("signed out");
}

void LocalGameServices::DropSignIn() {
  if (signedIn_) BecomeSignedOut("the service signed the player out");
}

// The state is cleared at once while the signal goes through the queue, so by the time onSignedOut
// is raised the player's id and name can no longer be read here. Callers check signedIn_ first,
// which keeps it to one signal per sign-in.
void LocalGameServices::BecomeSignedOut(const char* why) {
  signedIn_ = false;
  playerId_.clear();
  playerName_.clear();
  Log::Line(Concat("game services: ", why));
  queue_.Post(0, [this] { onSignedOut.Raise(); });
}

// ---- reports ------------------------------------------------------------------------------------

const AchievementDefinition* LocalGameServices::FindDefinition(std::string_view id) const {
  // The result points into settings.achievements and is valid only until that list is changed, so
  // it must not be kept for a posted callback.
  for (const AchievementDefinition& d : settings.achievements)
    if (d.id == id) return &d;
  return nullptr;
}

bool LocalGameServices::KnownLeaderboard(std::string_view id) const {
  return settings.leaderboards.empty() ||
         std::find(settings.leaderboards.begin(), settings.leaderboards.end(), id) !=
             settings.leaderboards.end();
}

// The order decides which error wins: an empty id reported while signed out and offline gives
// INVALID_ARGUMENT.
GameServicesError LocalGameServices::CheckReport(std::string_view id) const {
  if (id.empty()) return GameServicesError::INVALID_ARGUMENT;
  if (!signedIn_) return GameServicesError::NOT_SIGNED_IN;
  if (settings.offline) return GameServicesError::OFFLINE;
  return GameServicesError::NONE;
}

// Also logs the hang, so call it once per report and pass the count on.
int LocalGameServices::ReportAnswers() const {
  if (settings.reportsHang) {
    Log::Line("game services: the report hangs; no answer will come");
    return 0;
  }
  return settings.reportsTwice ? 2 : 1;
}

// A failure is delivered after the same latency and as many times as a success. When reports hang,
// the refusal is logged but no signal follows.
void LocalGameServices::PostFailedAchievement(std::string_view id, GameServicesError error,
                                              const char* what) {
  Log::Line(
      Concat("game services: achievement ", LogQuote(id), " not ", what, ": ", GameServicesErrorName(error)));
  const int answers = ReportAnswers();
  for (int i = 0; i < answers; ++i)
    queue_.Post(settings.latency, [this, report = AchievementReport{std::string(id), false, error}] {
      onAchievementReported.Raise(report);
    });
}

void LocalGameServices::UnlockAchievement(std::string_view id) {
  Log::Line(Concat("game services: unlock achievement ", LogQuote(id)));
  GameServicesError error = CheckReport(id);
  if (error == GameServicesError::NONE && !settings.achievements.empty() && !FindDefinition(id))
    error = GameServicesError::UNKNOWN_ID;
  // Only a report that passed the checks above uses up a scripted failure: with 2 left, an unknown
  // id leaves 2, and the next two valid reports get SERVER_ERROR. A report that then hangs has
  // used one up as well.
  if (error == GameServicesError::NONE && settings.failNextReports > 0) {
    --settings.failNextReports;
    error = GameServicesError::SERVER_ERROR;
  }
  if (error != GameServicesError::NONE) return PostFailedAchievement(id, error, "unlocked");
  if (const int answers = ReportAnswers(); answers > 0)
    queue_.Post(settings.latency,
                [this, id = std::string(id), answers] { ApplyAchievement(id, 0, true, answers); });
}

void LocalGameServices::IncrementAchievement(std::string_view id, int steps) {
  Log::Line(Concat("game services: increment achievement ", LogQuote(id), " by ", steps));
  GameServicesError error = CheckReport(id);
  if (error == GameServicesError::NONE && steps < 1) error = GameServicesError::INVALID_ARGUMENT;
  if (error == GameServicesError::NONE) {
    // With an empty achievements list an increment ends as NOT_INCREMENTAL, since there is no step
    // total to count towards.
    const AchievementDefinition* def = FindDefinition(id);
    if (!def && !settings.achievements.empty())
      error = GameServicesError::UNKNOWN_ID;
    else if (!def || def->totalSteps <= 0)
      error = GameServicesError::NOT_INCREMENTAL;
  }
  if (error == GameServicesError::NONE && settings.failNextReports > 0) {
    --settings.failNextReports;
    error = GameServicesError::SERVER_ERROR;
  }
  if (error != GameServicesError::NONE) return PostFailedAchievement(id, error, "incremented");
  if (const int answers = ReportAnswers(); answers > 0)
    queue_.Post(settings.latency, [this, id = std::string(id), steps, answers] {
      ApplyAchievement(id, steps, false, answers);
    });
}

void LocalGameServices::ApplyAchievement(const std::string& id, int addSteps, bool unlock, int answers) {
  // The definition is looked up again: the settings may have changed while the answer travelled.
  const AchievementDefinition* def = FindDefinition(id);
  // If the definition has gone since the request, the total is 0: an unlock still succeeds with 0
  // steps, and an increment changes nothing.
  const int total = def ? def->totalSteps : 0;
  GameServicesRecord::Achievement& entry = record_.achievements[id];
  const GameServicesRecord::Achievement before = entry;
  // An unlocked achievement is never changed again, but the report is still answered as a success.
  if (!entry.unlocked) {
    if (unlock) {
      entry.unlocked = true;
      entry.steps = total;
    } else if (total > 0) {
      // Compares with the steps still missing, so a huge addSteps cannot overflow the sum. At 7 of
      // 10, adding 5 meets the missing 3 and gives 10, unlocked; adding 2 gives 9. If the total
      // was lowered below the stored steps, the difference is negative and the steps drop to the
      // total.
      entry.steps = addSteps >= total - entry.steps ? total : entry.steps + addSteps;
      entry.unlocked = entry.steps >= total;
    }
  }
  const bool changed = !(entry == before);
  // Repeated unlocks leave the entry equal to its copy and cost no write.
  if (changed) record_.Save();
  AchievementReport report{id, true, GameServicesError::NONE, entry.unlocked, entry.steps, total};
  Log::Line(Concat("game services: achievement ", LogQuote(id),
                   entry.unlocked ? " unlocked" : Concat(" at ", entry.steps, "/", total),
                   changed ? "" : " (no change)"));
  onAchievementReported.Raise(report);
  // A duplicated answer: the service applied the report once and said so twice.
  if (answers > 1) queue_.Post(0, [this, report] { onAchievementReported.Raise(report); });
}

void LocalGameServices::SubmitScore(std::string_view leaderboardId, int64_t score) {
  Log::Line(Concat("game services: submit score ", score, " to ", LogQuote(leaderboardId)));
  GameServicesError error = CheckReport(leaderboardId);
  if (error == GameServicesError::NONE && !KnownLeaderboard(leaderboardId))
    error = GameServicesError::UNKNOWN_ID;
  if (error == GameServicesError::NONE && settings.failNextReports > 0) {
    --settings.failNextReports;
    error = GameServicesError::SERVER_ERROR;
  }
  // Asked before the error is looked at, so a refused score hangs or doubles like an accepted one;
  // with 0 answers the loop below posts nothing.
  const int answers = ReportAnswers();
  if (error != GameServicesError::NONE) {
    Log::Line(Concat("game services: score to ", LogQuote(leaderboardId),
                     " not posted: ", GameServicesErrorName(error)));
    ScoreReport report{std::string(leaderboardId), score, false, error};
    for (int i = 0; i < answers; ++i)
      queue_.Post(settings.latency, [this, report] { onScoreReported.Raise(report); });
    return;
  }
  if (answers == 0) return;
  queue_.Post(settings.latency, [this, id = std::string(leaderboardId), score, answers] {
    const bool newBest = record_.AddPost(id, score);
    // Saved after every accepted score, not only after a new best.
    record_.Save();
    ScoreReport report{id, score, true, GameServicesError::NONE, record_.leaderboards[id].best, newBest};
    Log::Line(Concat("game services: score ", score, " posted to ", LogQuote(id), "; best ", report.best,
                     newBest ? " (new best)" : ""));
    onScoreReported.Raise(report);
    if (answers > 1) queue_.Post(0, [this, report] { onScoreReported.Raise(report); });
  });
}

// Does not count as a report, so the hang, double and failure faults leave it alone. The error is
// settled now, but the list is read when the answer arrives and includes changes applied in the
// meantime.
void LocalGameServices::LoadAchievements() {
  Log::Line("game services: load achievements");
  GameServicesError error = signedIn_ ? GameServicesError::NONE : GameServicesError::NOT_SIGNED_IN;
  if (error == GameServicesError::NONE && settings.offline) error = GameServicesError::OFFLINE;
  queue_.Post(settings.latency, [this, error] {
    AchievementsLoad load;
    load.ok = error == GameServicesError::NONE;
    load.error = error;
    if (load.ok)
      for (const auto& [id, a] : record_.achievements) load.achievements.push_back({id, a.unlocked, a.steps});
    Log::Line(load.ok ? Concat("game services: loaded ", load.achievements.size(), " achievements")
                      : Concat("game services: achievements not loaded: ", GameServicesErrorName(error)));
    onAchievementsLoaded.Raise(load);
  });
}

// ---- screens ------------------------------------------------------------------------------------

void LocalGameServices::ShowScreen(GameScreen screen) {
  Log::Line(Concat("game services: show ", GameScreenName(screen), " screen"));
  // The first reason that holds is the one logged.
  const char* refusal = !signedIn_         ? "not signed in"
                        : settings.offline ? "offline"
                        : screenOpen_      ? "another service screen is open"
                                           : nullptr;
  if (refusal) {
    Log::Line(Concat("game services: ", GameScreenName(screen), " screen not shown: ", refusal));
    // A refused screen is also answered by onScreenClosed, with false, so a caller waiting for the
    // close is not left hanging.
    queue_.Post(0, [this, screen] { onScreenClosed.Raise(screen, false); });
    return;
  }
  screenOpen_ = true;
  openScreen_ = screen;
  // Identifies this showing: if the player closes visit 1 and opens visit 2, the timer of visit 1
  // no longer matches and cannot close the new screen.
  const uint64_t visit = ++screenVisit_;
  if (settings.screenDuration > 0)
    queue_.Post(settings.screenDuration, [this, screen, visit] { FinishScreen(screen, visit); });
}

void LocalGameServices::CloseScreen() {
  if (screenOpen_) FinishScreen(openScreen_, screenVisit_);
}

void LocalGameServices::FinishScreen(GameScreen screen, uint64_t visit) {
  if (!screenOpen_ || visit != screenVisit_) return;  // already closed
  screenOpen_ = false;
  Log::Line(Concat("game services: ", GameScreenName(screen), " screen closed"));
  queue_.Post(0, [this, screen] { onScreenClosed.Raise(screen, true); });
  // Runs after the close has been posted. The account is already signed out when onScreenClosed is
  // raised.
  if (settings.signOutOnScreen && signedIn_) BecomeSignedOut("the player signed out on the service screen");
}

}  // namespace engine
