#pragma once
// What Device needs from the machine it runs on. The host plugs in its own (SDL on the desktop);
// tests and headless runs use NullDeviceBackend, which only logs.

#include <string>

namespace engine {

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;

  // Seconds of inactivity before the screen may sleep; Device::kNeverSleep or
  // Device::kSystemSleepSetting for the two special cases.
  virtual void SetScreenSleepTimeout(int seconds) = 0;
  virtual void Vibrate() = 0;
  // `url` has already been checked to be an http or https address with no spaces or control
  // characters. A backend must hand it to the system directly, never through a shell.
  // False when the machine has no browser (or the system would not take the address).
  virtual bool OpenUrl(const std::string& url) = 0;
  // Hands the text to the system clipboard; a backend without one keeps only Device's copy.
  virtual void SetClipboardText(const std::string& text) { (void)text; }
  // Writes the current frame as an image; false (with a log line) when there is nothing to render.
  virtual bool CaptureScreenshot(const std::string& path) = 0;
};

}  // namespace engine
