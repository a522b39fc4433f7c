#include "engine/platform/null_device_backend.h"

#include "engine/core/log.h"

namespace engine {

void NullDeviceBackend::SetScreenSleepTimeout(int seconds) {
  Log::Line(Concat("device: screen sleep timeout ", seconds));
}

void NullDeviceBackend::Vibrate() { Log::Line("device: vibrate"); }

bool NullDeviceBackend::OpenUrl(const std::string& url) {
  // Nothing here can show a web page; saying so lets the caller offer the text another way.
  Log::Line(Concat("device: no browser here to open url ", url));
  return false;
}

bool NullDeviceBackend::CaptureScreenshot(const std::string& path) {
  Log::Line(Concat("device: cannot capture a screenshot to ", path, ": no renderer"));
  return false;
}

}  // namespace engine
