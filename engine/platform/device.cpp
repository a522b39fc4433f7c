/*
 * Checks and normalizes what the game asks of the device, then passes it to a replaceable backend.
 * The built-in null backend stands in when none is set, so calls here need no null test. Web
 * addresses must get through AcceptUrl before a backend sees them. The language comes from a
 * forced value if there is one, else from the environment's locale variables.
 */
#include "engine/platform/device.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
  // Spelled out as ASCII ranges so the C locale has no say; bytes of 0x80 and above are not in the
  // set.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "pt_BR.UTF-8@euro" -> "pt"; empty when the value has no usable language part.
std::string LanguagePart(const char* value) {
  if (!value) return {};
  std::string_view text(value);
  // With no separator the whole text is kept. The colon cuts a LANGUAGE list to its first choice:
  // "pt_BR:en" gives "pt".
  text = text.substr(0, text.find_first_of("_.@:"));
  if (text == "C" || text == "POSIX") return "en";
  if (text.empty()) return {};
  std::string out;
  for (char c : text) {
    // One character that is not an ASCII letter spoils the whole part: "pt-BR" is refused, not
    // shortened, since a hyphen is no separator.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
    out += ToLower(c);
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // Only the text is lowered, so the prefix must be given in lower case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (ToLower(text[i]) != prefix[i]) return false;
  return true;
}

// A refused address may hold anything; keep the log line one printable line.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    // Bytes of 0x80 and above pass unchanged, which keeps UTF-8 text readable.
    if (c < 0x20 || c == 0x7f)
      out += Concat("\\x", "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]);
    else
      out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

Device::Device() : backend_(&null_) {}

void Device::SetBackend(DeviceBackend* backend) {
  backend_ = backend ? backend : &null_;
  // A timeout chosen earlier reached only the previous backend, so the new one is told at once.
  backend_->SetScreenSleepTimeout(sleepTimeout_);
}

void Device::SetScreenSleepTimeout(int seconds) {
  // The named constant is the lowest value accepted; anything below it leaves both the stored
  // timeout and the backend as they were.
  if (seconds < kSystemSleepSetting) {
    Log::Line(Concat("device: screen sleep timeout ", seconds, " is not valid; kept ", sleepTimeout_));
    return;
  }
  sleepTimeout_ = seconds;
  backend_->SetScreenSleepTimeout(seconds);
}

void Device::Vibrate() { backend_->Vibrate(); }

std::string Device::SystemLanguage() const {
  // Forcing an empty language therefore goes back to the environment.
  return forcedLanguage_.empty() ? LanguageFromEnvironment() : forcedLanguage_;
}

void Device::ForceLanguage(std::string_view language) {
  forcedLanguage_.clear();
  for (char c : language) forcedLanguage_ += ToLower(c);
}

std::string Device::LanguageFromLocale(const char* language, const char* lcAll, const char* lcMessages,
                                       const char* lang) {
  // The first variable that is set and not empty decides, as in the C library's own lookup; one
  // whose language part is unusable (say "UTF-8") falls through to the next.
  for (const char* value : {language, lcAll, lcMessages, lang}) {
    if (!value || !value[0]) continue;
    std::string part = LanguagePart(value);
    if (!part.empty()) return part;
  }
  return "en";
}

std::string Device::LanguageFromEnvironment() {
  return LanguageFromLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                            std::getenv("LANG"));
}

std::string Device::Version() {
#ifdef PAWBOLT_VERSION
  return PAWBOLT_VERSION;
#else
  return "0.1.0";
#endif
}

bool Device::AcceptUrl(std::string_view url) {
  // Plain http would send what the player shares in the clear; only https goes out.
  constexpr size_t schemeEnd = 8;
  if (!StartsWithNoCase(url, "https://") || url.size() == schemeEnd || url[schemeEnd] == '/') {
    Log::Line(Concat("device: refused to open \"", Printable(url), "\": not an https address"));
    return false;
  }
  // Unsigned matters: as negative chars, UTF-8 bytes would compare below 0x20 and be refused.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) {
      Log::Line(Concat("device: refused to open \"", Printable(url),
                       "\": spaces and control characters must be escaped"));
      return false;
    }
  }
  return true;
}

bool Device::OpenUrl(std::string_view url) { return AcceptUrl(url) && backend_->OpenUrl(std::string(url)); }

bool Device::OpenUrlOrCopy(std::string_view url, std::string_view text) {
  // A refused address leaves the clipboard alone; the text is copied only when the backend fails
  // to open an accepted one.
  if (!AcceptUrl(url)) return false;
  if (backend_->OpenUrl(std::string(url))) return true;
  SetClipboardText(text);
  Log::Line(
      Concat("device: no browser could open \"", Printable(url), "\"; the text is on the clipboard instead"));
  return false;
}

void Device::SetClipboardText(std::string_view text) {
  clipboard_.assign(text);
  backend_->SetClipboardText(clipboard_);
}

std::string Device::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Room for the worst case, where each byte becomes three characters.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      // A space (0x20) becomes "%20", not a plus sign, and "a&b" becomes "a%26b". UTF-8 letters
      // are escaped byte by byte.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool Device::CaptureScreenshot(const std::string& path) {
  if (path.empty()) {
    Log::Line("device: screenshot refused: no file name");
    return false;
  }
  return backend_->CaptureScreenshot(path);
}

}  // namespace engine
