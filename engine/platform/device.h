#pragma once
// Device services: screen sleep, vibration, the system language, the game's version, opening web
// addresses, URL escaping and screenshots. A plain object owned by the host, working through a
// DeviceBackend; until one is set it uses a NullDeviceBackend, so everything works headless.

#include <string>
#include <string_view>

#include "engine/platform/device_backend.h"
#include "engine/platform/null_device_backend.h"

namespace engine {

class Device {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;

  Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Not owned; it must outlive its use here. nullptr goes back to the null backend. The current
  // screen sleep timeout is applied to the new backend.
  void SetBackend(DeviceBackend* backend);

  // screen and feedback
  void SetScreenSleepTimeout(int seconds);
  int ScreenSleepTimeout() const { return sleepTimeout_; }
  void Vibrate();

  // language: a lower-case language code such as "pt", "en" or "zh"
  std::string SystemLanguage() const;
  // Overrides what the environment says; an empty value goes back to the environment.
  void ForceLanguage(std::string_view language);
  // Pure: the first non-empty of LANGUAGE, LC_ALL, LC_MESSAGES, LANG (nullptr when unset), cut
  // before any of _ . @ :, with "C" and "POSIX" meaning English. "en" when nothing usable is set.
  static std::string LanguageFromLocale(const char* language, const char* lcAll, const char* lcMessages,
                                        const char* lang);
  static std::string LanguageFromEnvironment();

  static std::string Version();

  // Opens an https address in the system browser. Anything else is refused with a log line.
  bool OpenUrl(std::string_view url);
  // OpenUrl, and when the machine has no browser to open it, one log line and `text` on the
  // clipboard instead, so the player can still paste it. A refused address copies nothing.
  bool OpenUrlOrCopy(std::string_view url, std::string_view text);
  void SetClipboardText(std::string_view text);
  // What this device last put on the clipboard ("" before anything).
  const std::string& ClipboardText() const { return clipboard_; }
  // Percent-encodes every byte but the unreserved A-Z a-z 0-9 - _ . ~ (space is %20).
  static std::string EscapeURL(std::string_view text);

  bool CaptureScreenshot(const std::string& path);

 private:
  // False, with one log line, for an address OpenUrl must not hand on.
  bool AcceptUrl(std::string_view url);
  NullDeviceBackend null_;
  DeviceBackend* backend_;
  int sleepTimeout_ = kSystemSleepSetting;
  std::string forcedLanguage_;
  std::string clipboard_;
};

}  // namespace engine
