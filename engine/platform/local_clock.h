#pragma once
// The local wall clock, as 100-nanosecond ticks since 00:00 on 1 January of year 1 in the proleptic
// Gregorian calendar, with the local time-zone offset already applied. The count is the one the
// saved dates use, so it must never change meaning. Headless runs fix "now" to stay deterministic.

#include <cstdint>
#include <optional>

namespace engine {

struct DateTime {
  int year = 1;
  int month = 1;     // 1..12
  int day = 1;       // 1..31
  int hour = 0;      // 0..23
  int minute = 0;    // 0..59
  int second = 0;    // 0..59
  int fraction = 0;  // 100-nanosecond units, 0..9'999'999
};

class LocalClock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00
  // 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

  // The fixed value when one is set, else the system clock in local time.
  int64_t Now() const;
  void SetFixedNow(int64_t ticks) { fixedNow_ = ticks; }
  void ClearFixedNow() { fixedNow_.reset(); }
  bool IsFixed() const { return fixedNow_.has_value(); }

  // False, leaving `ticks` alone, when a field is out of range (years 1..9999, real days of the
  // month, leap years included).
  static bool TicksFromDate(const DateTime& date, int64_t& ticks);
  // Ticks outside 0..kMaxTicks are clamped first.
  static DateTime DateFromTicks(int64_t ticks);

 private:
  std::optional<int64_t> fixedNow_;
};

}  // namespace engine
