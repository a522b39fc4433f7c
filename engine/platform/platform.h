#pragma once
// The platform services of one running game, reachable from any component through the world:
// GetWorld().GetSystem<Platform>(). The host fills them at start (data dir, assets root, backends).

#include <string>

#include "engine/core/event.h"
#include "engine/core/system.h"
#include "engine/platform/device.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"

namespace engine {

class Platform : public System {
 public:
  PrefsStore prefs;
  Device device;
  Resources resources;
  LocalClock clock;
  std::string dataDir;
  // Raised by the host on the main thread: the app's window gained (true) or lost focus, and the
  // system paused (true) or resumed the app. The first frame after a return may be very long.
  Event<bool> onApplicationFocus;
  Event<bool> onApplicationPause;
};

}  // namespace engine
