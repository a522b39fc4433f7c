#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::detail {

void CheckFailed(const char* condition, std::string_view message, const char* file, int line,
                 bool& reported) {
  if (reported && !kChecksStop) return;
  reported = true;
  std::string_view place = file;
  if (const size_t at = place.rfind("engine/"); at != std::string_view::npos) place.remove_prefix(at);
  std::string text = "check failed: ";
  text.append(message).append(" (").append(condition).append(") at ").append(place).append(":");
  text.append(std::to_string(line));
  if constexpr (kChecksStop) {
    // Straight to standard error: the log may be switched off there, and this is the last word.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  Log::Line(text);
}

}  // namespace engine::detail
