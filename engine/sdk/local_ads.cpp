/*
 * Plays the part of an advertising network by posting made-up answers to the callback queue after
 * the configured delays. Initialize has to be called before a Load is accepted; Load settles the
 * outcome at once and FinishLoad delivers it, moving the unit from LOADING to LOADED or
 * NOT_LOADED. Show copies the settings it needs into screen_, and the show ends through FinishShow
 * when its time is up or CloseShown when the button is pressed, both by way of LeaveScreen. Queued
 * answers hold `this`, so none may run after the object is destroyed.
 */
#include "engine/sdk/local_ads.h"

#include "engine/core/log.h"
#include "engine/sdk/log_quote.h"

namespace engine {
namespace {

// splitmix64: one well-mixed value per (seed, draw number), so the sequence restarts with the seed.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

bool IsDeviceId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

LocalAds::LocalAds(CallbackQueue& queue, Settings initial) : settings(std::move(initial)), queue_(queue) {}

void LocalAds::Initialize() {
  if (initCalled_) {
    Log::Line("ads: initialise called again; ignored");
    return;
  }
  // Set before the answer arrives, so Load is accepted straight away and a second Initialize
  // cannot queue another onInitialized.
  initCalled_ = true;
  Log::Line(Concat("ads: initialise (", settings.testDeviceIds.size(), " test devices)"));
  for (size_t i = 0; i < settings.testDeviceIds.size(); ++i)
    if (!IsDeviceId(settings.testDeviceIds[i]))
      Log::Line(Concat("ads: test device id ", i + 1, " is not 32 hexadecimal digits"));
  queue_.Post(settings.initLatency, [this] {
    initialised_ = true;
    Log::Line("ads: initialised");
    onInitialized.Raise();
  });
}

// Never creates a unit. The pointer stays good while handlers add other units, since map nodes do
// not move and units_ is never erased from.
LocalAds::Unit* LocalAds::Find(std::string_view unitId) {
  auto it = units_.find(unitId);
  return it == units_.end() ? nullptr : &it->second;
}

const LocalAds::Unit* LocalAds::Find(std::string_view unitId) const {
  auto it = units_.find(unitId);
  return it == units_.end() ? nullptr : &it->second;
}

AdState LocalAds::State(std::string_view unitId) const {
  const Unit* unit = Find(unitId);
  return unit ? unit->state : AdState::NOT_LOADED;
}

LocalAds::UnitStats LocalAds::Stats(std::string_view unitId) const {
  const Unit* unit = Find(unitId);
  return unit ? unit->stats : UnitStats{};
}

// A rate at or beyond either end answers without using a draw. Otherwise the top 53 bits are
// scaled to a number from 0 up to but not including 1: at a rate of 0.25, a value of 0.2 fills and
// 0.25 does not.
bool LocalAds::DrawFill() {
  if (settings.fillRate >= 1.0f) return true;
  if (settings.fillRate <= 0.0f) return false;
  const double value = static_cast<double>(Mix(settings.seed + draws_++) >> 11) * 0x1.0p-53;
  return value < settings.fillRate;
}

int LocalAds::Repeats() const {
  return settings.callbackRepeats < 1 ? 1 : settings.callbackRepeats > 6 ? 6 : settings.callbackRepeats;
}

// Leaves the unit's state and counts as they are. The id is copied because the caller's view may
// be gone by delivery, and the repeat count is fixed now so later settings cannot change it.
void LocalAds::RefuseLoad(std::string_view unitId, AdErrorCode code, std::string message) {
  Log::Line(Concat("ads: load refused ", LogQuote(unitId), ": ", AdErrorCodeName(code), " ", message));
  queue_.Post(0, [this, id = std::string(unitId), error = AdError{code, std::move(message)}, n = Repeats()] {
    for (int i = 0; i < n; ++i) onLoadFailed.Raise(id, error);
  });
}

void LocalAds::Load(std::string_view unitId, AdFormat format) {
  if (unitId.empty()) return RefuseLoad(unitId, AdErrorCode::INVALID_REQUEST, "empty unit id");
  if (!initCalled_) return RefuseLoad(unitId, AdErrorCode::NOT_INITIALISED, "Initialize was not called");
  auto [it, added] = units_.try_emplace(std::string(unitId));
  Unit& unit = it->second;
  if (added) unit.format = format;
  if (unit.format != format)
    return RefuseLoad(unitId, AdErrorCode::INVALID_REQUEST,
                      Concat("the unit is a ", AdFormatName(unit.format), " unit"));
  if (unit.state == AdState::SHOWING)
    return RefuseLoad(unitId, AdErrorCode::INVALID_REQUEST, "the unit is on screen");
  if (unit.state == AdState::LOADING) {
    Log::Line(Concat("ads: load ", LogQuote(unitId), " already loading; ignored"));
    return;
  }

  AdError error;
  // The order decides what is used up: a load made offline leaves failNextLoads as it was, and a
  // forced failure takes no draw from the fill sequence.
  if (settings.offline) {
    error = {AdErrorCode::NETWORK, "no connection (simulated offline)"};
  } else if (settings.failNextLoads > 0) {
    --settings.failNextLoads;
    error = {AdErrorCode::NO_FILL, "no fill (simulated)"};
  } else if (!DrawFill()) {
    error = {AdErrorCode::NO_FILL, "no fill"};
  }
  unit.state = AdState::LOADING;
  ++unit.stats.loads;
  Log::Line(Concat("ads: load ", AdFormatName(format), " ", LogQuote(unitId),
                   settings.testDeviceIds.empty() ? "" : " (test request)",
                   settings.loadNeverAnswers ? " (never answered, simulated)" : ""));
  // The unit stays LOADING for good, and a later Load of it is ignored as "already loading".
  if (settings.loadNeverAnswers) return;
  queue_.Post(settings.loadLatency,
              [this, id = std::string(unitId), error, n = Repeats()] { FinishLoad(id, error, n); });
}

void LocalAds::FinishLoad(const std::string& unitId, AdError error, int repeats) {
  Unit* unit = Find(unitId);
  if (!unit || unit->state != AdState::LOADING) return;
  // On both paths the state changes before the event is raised, so a handler of onLoaded can call
  // Show and one of onLoadFailed can call Load again.
  if (error.code == AdErrorCode::NONE) {
    unit->state = AdState::LOADED;
    ++unit->stats.filled;
    Log::Line(Concat("ads: loaded ", AdFormatName(unit->format), " ", LogQuote(unitId)));
    for (int i = 0; i < repeats; ++i) onLoaded.Raise(unitId);
    return;
  }
  unit->state = AdState::NOT_LOADED;
  ++unit->stats.loadFailures;
  Log::Line(
      Concat("ads: load failed ", LogQuote(unitId), ": ", AdErrorCodeName(error.code), " ", error.message));
  for (int i = 0; i < repeats; ++i) onLoadFailed.Raise(unitId, error);
}

void LocalAds::RefuseShow(std::string_view unitId, AdErrorCode code, std::string message) {
  if (Unit* unit = Find(unitId)) ++unit->stats.showFailures;
  Log::Line(Concat("ads: show failed ", LogQuote(unitId), ": ", AdErrorCodeName(code), " ", message));
  queue_.Post(0, [this, id = std::string(unitId), error = AdError{code, std::move(message)}, n = Repeats()] {
    for (int i = 0; i < n; ++i) onShowFailed.Raise(id, error);
  });
}

void LocalAds::Show(std::string_view unitId) {
  Log::Line(Concat("ads: show ", LogQuote(unitId)));
  Unit* unit = Find(unitId);
  // This also catches a second Show of the unit on screen, which is SHOWING. ALREADY_SHOWING
  // therefore means a different, loaded unit, and that one keeps its advertisement.
  if (!unit || unit->state != AdState::LOADED)
    return RefuseShow(unitId, AdErrorCode::NOT_LOADED,
                      Concat("the unit is ", AdStateName(unit ? unit->state : AdState::NOT_LOADED)));
  if (onScreen_)
    return RefuseShow(unitId, AdErrorCode::ALREADY_SHOWING,
                      Concat("another advertisement is on screen: ", LogQuote(screen_.unitId)));
  if (settings.failNextShows > 0) {
    --settings.failNextShows;
    unit->state = AdState::NOT_LOADED;  // a failed show uses the advertisement up, as on a phone
    return RefuseShow(unitId, AdErrorCode::INTERNAL, "the advertisement could not be shown (simulated)");
  }

  unit->state = AdState::SHOWING;
  ++unit->stats.shows;
  screen_ = Screen{};
  onScreen_ = true;
  Screen& shown = screen_;
  shown.unitId = unitId;
  shown.format = unit->format;
  shown.serial = ++shows_;
  shown.earns = unit->format == AdFormat::REWARDED && !settings.userSkipsRewarded;
  shown.reward = AdReward{settings.rewardType, settings.rewardAmount};
  shown.repeats = Repeats();
  shown.closeLost = settings.closeNeverArrives;
  shown.rewardLate = settings.rewardAfterClose;
  shown.shownAt = queue_.Now();
  shown.duration = settings.showDuration > 0 ? settings.showDuration : 0;
  shown.skipAfter = settings.skipAfter > 0 ? settings.skipAfter : 0;
  shown.closesByItself = settings.closesByItself;
  queue_.Post(0, [this, id = shown.unitId, n = shown.repeats] {
    Log::Line(Concat("ads: opened ", LogQuote(id)));
    for (int i = 0; i < n; ++i) onOpened.Raise(id);
  });
  // Only the serial travels with the timer. If show 4 is closed early and show 5 starts, the timer
  // of 4 finds serial 5 and does nothing.
  queue_.Post(settings.showDuration, [this, serial = shown.serial] { FinishShow(serial); });
}

void LocalAds::RaiseRewarded(const Screen& shown) {
  if (Unit* unit = Find(shown.unitId)) ++unit->stats.rewards;
  Log::Line(Concat("ads: rewarded ", LogQuote(shown.unitId), " (", shown.reward.amount, " ",
                   LogQuote(shown.reward.type), ")"));
  for (int i = 0; i < shown.repeats; ++i) onRewarded.Raise(shown.unitId, shown.reward);
}

// `earned` changes the log text only; onClosed carries just the unit id, so the game learns of a
// reward from onRewarded.
void LocalAds::RaiseClosed(const Screen& shown, bool earned) {
  if (Unit* unit = Find(shown.unitId)) ++unit->stats.closes;
  const bool isRewardedUnit = shown.format == AdFormat::REWARDED;
  Log::Line(Concat("ads: closed ", LogQuote(shown.unitId),
                   isRewardedUnit ? (earned ? " (reward earned)" : " (skipped, no reward)") : ""));
  for (int i = 0; i < shown.repeats; ++i) onClosed.Raise(shown.unitId);
}

void LocalAds::FinishShow(uint64_t serial) {
  if (!onScreen_ || screen_.serial != serial) return;
  // Set before the reward is raised: a handler that presses close then counts as closing after the
  // end, and CloseShown leaves the reward standing.
  screen_.ended = true;
  if (screen_.earns && !screen_.rewardLate) {
    RaiseRewarded(screen_);
    if (!onScreen_ || screen_.serial != serial) return;  // a reward handler pressed close
  }
  if (screen_.closesByItself)
    LeaveScreen(true);
  else
    Log::Line(Concat("ads: ", LogQuote(screen_.unitId), " played to its end; waiting for its close button"));
}

// `out.unitId` is a view into screen_, good only until the advertisement leaves the screen; copy
// it to keep it longer.
bool LocalAds::ShownAd(OnScreen& out) const {
  if (!onScreen_) return false;
  const Screen& s = screen_;
  out.unitId = s.unitId;
  out.format = s.format;
  out.serial = s.serial;
  out.elapsed = queue_.Now() - s.shownAt;
  out.duration = s.duration;
  out.ended = s.ended;
  out.earns = s.earns;
  // An interstitial that ends before skipAfter can be closed at its end: skipAfter 5 with a
  // duration of 3 gives 3.
  out.closableAt = s.format == AdFormat::REWARDED ? 0 : (s.skipAfter < s.duration ? s.skipAfter : s.duration);
  out.canClose = s.ended || out.elapsed + CallbackQueue::kTolerance >= out.closableAt;
  return true;
}

bool LocalAds::CloseShown() {
  OnScreen shown;
  if (!ShownAd(shown)) {
    Log::Line("ads: close pressed with no advertisement on screen; ignored");
    return false;
  }
  if (!shown.canClose) {
    Log::Line(Concat("ads: close of ", LogQuote(shown.unitId), " pressed before it may be used; ignored"));
    return false;
  }
  if (!screen_.ended) {
    Log::Line(Concat("ads: ", LogQuote(shown.unitId), " closed by the player before its end"));
    screen_.earns = false;
  }
  LeaveScreen(false);
  return true;
}

void LocalAds::LeaveScreen(bool inDelivery) {
  // Works on its own copy, because an onClosed handler may show another unit at once and Show
  // overwrites screen_.
  Screen shown = std::move(screen_);
  // Off the screen before anyone hears of the close.
  onScreen_ = false;
  if (Unit* unit = Find(shown.unitId)) unit->state = AdState::NOT_LOADED;
  auto tell = [this, shown] {
    if (shown.closeLost)
      Log::Line(Concat("ads: ", LogQuote(shown.unitId), " left the screen; its close is lost (simulated)"));
    else
      RaiseClosed(shown, shown.earns);
    // Posted from inside the close so that it comes after it; it is still sent when the close
    // itself is lost.
    if (shown.earns && shown.rewardLate) queue_.Post(0, [this, shown] { RaiseRewarded(shown); });
  };
  // FinishShow already runs inside a queue delivery and tells at once; a button press posts
  // instead, so onClosed is not raised within CloseShown.
  if (inDelivery)
    tell();
  else
    queue_.Post(0, std::move(tell));
}

}  // namespace engine
