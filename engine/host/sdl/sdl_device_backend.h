#pragma once
// The device of a windowed run: web addresses go to the desktop's browser through SDL (which starts
// the system's opener directly, never through a shell) and text goes to the desktop's clipboard.
// The rest is as a headless run has it.

#include <string>

#include "engine/platform/device_backend.h"
#include "engine/platform/null_device_backend.h"

namespace engine {

class SdlDeviceBackend final : public DeviceBackend {
 public:
  void SetScreenSleepTimeout(int seconds) override { rest_.SetScreenSleepTimeout(seconds); }
  void Vibrate() override { rest_.Vibrate(); }
  // False, with a log line, when the desktop has nothing that opens it.
  bool OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override;
  bool CaptureScreenshot(const std::string& path) override { return rest_.CaptureScreenshot(path); }

 private:
  NullDeviceBackend rest_;
};

}  // namespace engine
