#pragma once
// The push-notification client simulated on the device. The app id is checked for being present and
// never logged. The subscription is not kept across runs: the game applies its option each start.

#include <string>
#include <string_view>

#include "engine/sdk/callback_queue.h"
#include "engine/sdk/push_service.h"

namespace engine {

struct LocalPushSettings {
  float latency = 0.5f;             // unscaled seconds for initialising and for each subscription change
  bool initFails = false;           // the service refuses the app id
  bool initNeverAnswers = false;    // initialising never answers: the client stays INITIALISING
  bool permissionDenied = false;    // the player refused notifications: the device never subscribes
  bool subscribedByDefault = true;  // the wish before the game says anything
};

class LocalPush final : public PushService {
 public:
  using Settings = LocalPushSettings;

  LocalPush(CallbackQueue& queue, Settings initial = {});

  Settings settings;

  // Simulates the player opening a notification: onNotificationOpened follows when subscribed.
  void SimulateNotificationOpened(std::string_view payload);

  void Initialize(std::string_view appId) override;
  PushState State() const override { return state_; }
  void SetSubscribed(bool subscribed) override;
  bool WantsSubscription() const override { return wanted_; }
  bool IsSubscribed() const override { return subscribed_; }
  void SetForegroundDisplay(PushForegroundDisplay display) override { display_ = display; }
  PushForegroundDisplay ForegroundDisplay() const override { return display_; }

 private:
  void PostSync();

  CallbackQueue& queue_;
  PushState state_ = PushState::NOT_INITIALISED;
  PushForegroundDisplay display_ = PushForegroundDisplay::NOTIFICATION;
  bool wanted_;
  bool subscribed_ = false;
};

}  // namespace engine
