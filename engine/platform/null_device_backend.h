#pragma once
// The device of a headless run: every request becomes a log line the tests can look for. It has
// no browser, so OpenUrl answers false.

#include "engine/platform/device_backend.h"

namespace engine {

class NullDeviceBackend final : public DeviceBackend {
 public:
  void SetScreenSleepTimeout(int seconds) override;
  void Vibrate() override;
  bool OpenUrl(const std::string& url) override;
  bool CaptureScreenshot(const std::string& path) override;
};

}  // namespace engine
