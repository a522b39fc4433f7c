#pragma once
// Two tiers of errors.
//
// A programmer error is a call the code should never make: a negative mass given to a running
// body, a NaN position, a template shorthand naming a type nobody registered, a node parented
// under its own child. ENGINE_CHECK(condition, message) tests for one. In debug and sanitized
// builds a failed check prints the message, the condition and the place to standard error and
// stops the program, so the fault shows where it happens. In a release build it logs one line
// (once per place, so a fault in a frame loop does not fill the log) and gives false; the caller
// then goes on with a safe value:
//
//   if (!ENGINE_CHECK(IsFinite(p), "position is not a number")) return;  // keeps the old one
//
// Bad data met at run time (a broken save, a data file naming an unknown component, a missing
// clip, a scene name typed on the command line) is not a programmer error: it logs one clear line
// and goes on with usable data in every build, and never goes through ENGINE_CHECK.

#include <string_view>

#if !defined(NDEBUG) || defined(PAWBOLT_SANITIZE)
#define ENGINE_CHECKS_STOP 1
#else
#define ENGINE_CHECKS_STOP 0
#endif

namespace engine {

// True where a failed check stops the program.
inline constexpr bool kChecksStop = ENGINE_CHECKS_STOP != 0;

namespace detail {
// Reports a failed check and, where checks stop, ends the program. `reported` is the place's own
// flag: a release build reports each place once.
void CheckFailed(const char* condition, std::string_view message, const char* file, int line, bool& reported);
}  // namespace detail

}  // namespace engine

// The message is only built when the check fails, so it may format values.
#define ENGINE_CHECK(condition, message)                                                           \
  ([&]() -> bool {                                                                                 \
    if (condition) [[likely]]                                                                      \
      return true;                                                                                 \
    static bool engineCheckReported = false;                                                       \
    ::engine::detail::CheckFailed(#condition, (message), __FILE__, __LINE__, engineCheckReported); \
    return false;                                                                                  \
  }())
