/*
 * Converts between calendar dates and 100-nanosecond tick counts, and reads the current local time
 * as such a count. Both conversions go through a day number relative to 1970-01-01, shifted so
 * that day 0 is 0001-01-01, with the time of day added or split off separately. Reading the clock
 * takes UTC, has the C library break it into local fields, and feeds those through the same
 * date-to-ticks conversion. The only state is the optional fixed value, which bypasses the system
 * clock.
 */
#include "engine/platform/local_clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to the given civil date, after Howard Hinnant's "chrono-compatible low-level
// date algorithms" (public domain), which count in 400-year eras so leap rules need no tables.
int64_t DaysFromCivil(int64_t y, int month, int day) {
  // Years run from March here, so a leap day falls at the very end: January and February belong to
  // the year before.
  y -= month <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections remove leap days before dividing. On the era's last day, 146096, they give
  // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

constexpr int64_t kDaysBeforeUnixEpoch = 719'162;  // from 0001-01-01 to 1970-01-01

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Rounds down where `/` rounds toward zero: -1 over 10'000'000 gives -1, not 0, which keeps the
// fraction in Now() non-negative before 1970.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

bool LocalClock::TicksFromDate(const DateTime& d, int64_t& ticks) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12) return false;
  // Relies on the month check above, since DaysInMonth indexes its table with month - 1.
  if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return false;
  if (d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
    return false;
  if (d.fraction < 0 || d.fraction >= kTicksPerSecond) return false;
  const int64_t days = DaysFromCivil(d.year, d.month, d.day) + kDaysBeforeUnixEpoch;
  const int64_t seconds = (int64_t{d.hour} * 60 + d.minute) * 60 + d.second;
  ticks = days * kTicksPerDay + seconds * kTicksPerSecond + d.fraction;
  return true;
}

DateTime LocalClock::DateFromTicks(int64_t ticks) {
  // Clamping keeps the remainders below non-negative and the year within 1..9999.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  DateTime d;
  const int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  CivilFromDays(days - kDaysBeforeUnixEpoch, d.year, d.month, d.day);
  d.fraction = static_cast<int>(rest % kTicksPerSecond);
  rest /= kTicksPerSecond;
  d.second = static_cast<int>(rest % 60);
  d.minute = static_cast<int>(rest / 60 % 60);
  d.hour = static_cast<int>(rest / 3600);
  return d;
}

int64_t LocalClock::Now() const {
  if (fixedNow_) return *fixedNow_;
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
  const int64_t utc =
      std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utc, kTicksPerSecond));
  const int fraction = static_cast<int>(utc - int64_t{seconds} * kTicksPerSecond);
  // Rebuild the instant from the local calendar fields, which carries the zone offset and daylight
  // saving without relying on tm_gmtoff.
  std::tm local{};
  DateTime d;
  int64_t ticks = 0;
  if (::localtime_r(&seconds, &local)) {
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second folds into the one before
    d.fraction = fraction;
    if (TicksFromDate(d, ticks)) return ticks;
  }
  // Also reached when the local year falls outside 1..9999.
  return kUnixEpochTicks + utc;  // no zone information: UTC is the best we have
}

}  // namespace engine
