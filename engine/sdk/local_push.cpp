/*
 * Keeps the game's wish to be subscribed apart from the device's actual subscription and brings
 * the two together through delayed callbacks. Initialize must succeed first; its callback posts
 * the first sync, and later calls to SetSubscribed post further ones.
 */
#include "engine/sdk/local_push.h"

#include "engine/core/log.h"
#include "engine/sdk/log_quote.h"

namespace engine {

LocalPush::LocalPush(CallbackQueue& queue, Settings initial)
    : settings(initial), queue_(queue), wanted_(initial.subscribedByDefault) {}

void LocalPush::Initialize(std::string_view appId) {
  if (state_ != PushState::NOT_INITIALISED) {
    Log::Line("push: initialise called again; ignored");
    return;
  }
  state_ = PushState::INITIALISING;
  // Decided at the call, so changing initFails before the answer arrives has no effect on it.
  const bool ok = !appId.empty() && !settings.initFails;
  Log::Line(appId.empty() ? "push: initialise with an empty app id" : "push: initialise");
  if (settings.initNeverAnswers) {
    // The wish is still kept (SetSubscribed), it just never reaches a device.
    Log::Line("push: the service does not answer; initialising for ever");
    return;
  }
  queue_.Post(settings.latency, [this, ok] {
    state_ = ok ? PushState::READY : PushState::FAILED;
    Log::Line(ok ? "push: ready" : "push: initialisation failed");
    onInitialized.Raise(ok);
    // Applies the wish held so far, be it the default or one set while initialising.
    if (ok) PostSync();
  });
}

void LocalPush::SetSubscribed(bool subscribed) {
  Log::Line(subscribed ? "push: subscribe" : "push: unsubscribe");
  wanted_ = subscribed;
  // Before READY the wish is only stored, and the sync after initialising picks it up.
  if (state_ == PushState::READY) PostSync();
}

// The device catches up with the wish as it stands when the service answers, so quick toggles end
// in the last one.
void LocalPush::PostSync() {
  queue_.Post(settings.latency, [this] {
    const bool now = wanted_ && !settings.permissionDenied;
    if (wanted_ && settings.permissionDenied)
      Log::Line("push: notifications are not permitted on this device; not subscribed");
    // Subscribing and unsubscribing within the latency posts two syncs; both find false on an
    // unsubscribed device, so no signal is raised.
    if (now == subscribed_) return;
    subscribed_ = now;
    Log::Line(now ? "push: device subscribed" : "push: device unsubscribed");
    onSubscriptionChanged.Raise(now);
  });
}

void LocalPush::SimulateNotificationOpened(std::string_view payload) {
  if (!subscribed_) {
    Log::Line("push: notification not delivered: the device is not subscribed");
    return;
  }
  Log::Line(Concat("push: notification opened ", LogQuote(payload)));
  queue_.Post(0, [this, text = std::string(payload)] { onNotificationOpened.Raise(text); });
}

}  // namespace engine
