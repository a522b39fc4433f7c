#pragma once
// The push-notification client as the game sees it: initialise with the app's id on the push
// service, then say whether the player wants notifications; the device's subscription follows that
// wish once the service has answered. Answers arrive through the events below, on the main thread at
// the start of a frame (see CallbackQueue).

#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class PushState { NOT_INITIALISED, INITIALISING, READY, FAILED };

// How a notification that arrives while the game is in front is shown.
enum class PushForegroundDisplay { NONE, NOTIFICATION, IN_APP_ALERT };

const char* PushStateName(PushState state);

class PushService {
 public:
  virtual ~PushService() = default;

  // Once per process; later calls do nothing. onInitialized follows.
  virtual void Initialize(std::string_view appId) = 0;
  virtual PushState State() const = 0;

  // The player's wish; may be set before the service is ready and is applied once it is.
  virtual void SetSubscribed(bool subscribed) = 0;
  virtual bool WantsSubscription() const = 0;
  // The device's subscription as the service has it.
  virtual bool IsSubscribed() const = 0;

  virtual void SetForegroundDisplay(PushForegroundDisplay display) = 0;
  virtual PushForegroundDisplay ForegroundDisplay() const = 0;

  // events
  Event<bool /*ok*/> onInitialized;
  Event<bool /*subscribed*/> onSubscriptionChanged;
  Event<const std::string& /*payload*/> onNotificationOpened;
};

}  // namespace engine
