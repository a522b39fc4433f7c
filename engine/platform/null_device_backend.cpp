#include "engine/platform/null_device_backend.h"

#include "engine/core/log.h"

namespace engine {

void NullDeviceBackend::SetScreenSleepTimeout(int seconds) {
  Log::Line(Concat("device: screen sleep timeout ", seconds));
}

void NullDeviceBackend::Vibrate() { Log::Line("device: vibrate"); }

bool NullDeviceBackend::OpenUrl(const std::string& url) {
  Log::Line(Concat("device: open url ", url));
  return true;
}

bool NullDeviceBackend::CaptureScreenshot(const std::string& path) {
  Log::Line(Concat("device: cannot capture a screenshot to ", path, ": no renderer"));
  return false;
}

}  // namespace engine
