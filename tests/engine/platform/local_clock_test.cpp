/*
 * Checks the conversion between calendar dates and ticks, which count tenths of a microsecond from
 * the start of year 1, and the clock built on it. The static conversions are tested with known
 * values, a long day-by-day walk, impossible dates and out-of-range ticks. The clock object is
 * tested with a pinned time and then against the system clock.
 */
#include "engine/platform/local_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace engine {
namespace {

TEST(LocalClock, KnownDatesConvertBothWays) {
  struct Case {
    const char* name;
    DateTime date;
    int64_t ticks;
  };
  // A day is 86,400 seconds of 10,000,000 ticks, or 864,000,000,000. The last day of year 1 lies
  // 364 days after the first, giving 314,496,000,000,000. The fraction field is in ticks, so
  // 1'234'567 appears unchanged as the last seven digits of the leap day row.
  const Case cases[] = {
      {"the first instant", {1, 1, 1, 0, 0, 0, 0}, 0},
      {"the second day", {1, 1, 2, 0, 0, 0, 0}, 864'000'000'000},
      {"the last day of year 1", {1, 12, 31, 0, 0, 0, 0}, 314'496'000'000'000},
      {"unix epoch", {1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
      {"year 2000", {2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000},
      {"leap day with a fraction", {2000, 2, 29, 12, 34, 56, 1'234'567}, 630'874'244'961'234'567},
      {"1900 is not a leap year", {1900, 3, 1, 0, 0, 0, 0}, 599'317'056'000'000'000},
      {"1600 is one", {1600, 2, 29, 23, 59, 59, 9'999'999}, 504'646'847'999'999'999},
      {"late evening", {2024, 12, 31, 23, 0, 0, 0}, 638'712'828'000'000'000},
      {"the last instant", {9999, 12, 31, 23, 59, 59, 9'999'999}, LocalClock::kMaxTicks},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a conversion that reports success without writing its
    // result is caught.
    int64_t ticks = -1;
    ASSERT_TRUE(LocalClock::TicksFromDate(c.date, ticks)) << c.name;
    EXPECT_EQ(ticks, c.ticks) << c.name;
    DateTime back = LocalClock::DateFromTicks(c.ticks);
    EXPECT_EQ(back.year, c.date.year) << c.name;
    EXPECT_EQ(back.month, c.date.month) << c.name;
    EXPECT_EQ(back.day, c.date.day) << c.name;
    EXPECT_EQ(back.hour, c.date.hour) << c.name;
    EXPECT_EQ(back.minute, c.date.minute) << c.name;
    EXPECT_EQ(back.second, c.date.second) << c.name;
    EXPECT_EQ(back.fraction, c.date.fraction) << c.name;
  }
  EXPECT_EQ(LocalClock::kUnixEpochTicks, 621'355'968'000'000'000);
}

TEST(LocalClock, EveryDayRoundTrips) {
  // Walks day by day across four centuries, which covers every leap rule.
  for (int64_t day = 584'000; day < 584'000 + 146'097; ++day) {
    // Day 584,000 is 10 December 1599 and the walk ends in December 1999, so it meets 1600, a leap
    // year, and 1700, 1800 and 1900, which are not. The extra 123 ticks show that the part below a
    // second survives.
    int64_t ticks = day * LocalClock::kTicksPerDay + 123;
    DateTime d = LocalClock::DateFromTicks(ticks);
    int64_t again = -1;
    ASSERT_TRUE(LocalClock::TicksFromDate(d, again)) << day;
    ASSERT_EQ(again, ticks) << d.year << "-" << d.month << "-" << d.day;
  }
}

TEST(LocalClock, RefusesImpossibleDates) {
  // Each row breaks a single field, mostly by one step past its range: hour 24, second 60, or a
  // fraction of a whole second, 10'000'000.
  const DateTime cases[] = {
      {1900, 2, 29, 0, 0, 0, 0}, {2001, 2, 29, 0, 0, 0, 0}, {2001, 4, 31, 0, 0, 0, 0},
      {2001, 13, 1, 0, 0, 0, 0}, {2001, 0, 1, 0, 0, 0, 0},  {2001, 1, 0, 0, 0, 0, 0},
      {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2001, 1, 1, 24, 0, 0, 0},
      {2001, 1, 1, 0, 60, 0, 0}, {2001, 1, 1, 0, 0, 60, 0}, {2001, 1, 1, 0, 0, 0, 10'000'000},
      {2001, 1, 1, -1, 0, 0, 0},
  };
  for (const DateTime& d : cases) {
    int64_t ticks = 77;
    EXPECT_FALSE(LocalClock::TicksFromDate(d, ticks)) << d.year << "-" << d.month << "-" << d.day;
    // A refused date must leave the caller's value untouched.
    EXPECT_EQ(ticks, 77);
  }
}

TEST(LocalClock, OutOfRangeTicksAreClamped) {
  // Ticks before the first instant land in year 1 and those past the last one in year 9999, rather
  // than wrapping or failing.
  EXPECT_EQ(LocalClock::DateFromTicks(-5).year, 1);
  EXPECT_EQ(LocalClock::DateFromTicks(INT64_MAX).year, 9999);
}

TEST(LocalClock, FixedNowIsDeterministic) {
  LocalClock clock;
  EXPECT_FALSE(clock.IsFixed());
  clock.SetFixedNow(630'822'816'000'000'000);
  EXPECT_TRUE(clock.IsFixed());
  // Read twice because a pinned clock must not advance between calls.
  EXPECT_EQ(clock.Now(), 630'822'816'000'000'000);
  EXPECT_EQ(clock.Now(), 630'822'816'000'000'000);
  clock.ClearFixedNow();
  EXPECT_FALSE(clock.IsFixed());
  EXPECT_NE(clock.Now(), 630'822'816'000'000'000);
}

TEST(LocalClock, SystemNowIsUtcPlusAZoneOffset) {
  LocalClock clock;
  // UTC is cut down to whole seconds and read before the clock, so the offset comes out slightly
  // too large. The five seconds of slack below absorb that.
  const int64_t utc = LocalClock::kUnixEpochTicks + std::chrono::duration_cast<std::chrono::seconds>(
                                                        std::chrono::system_clock::now().time_since_epoch())
                                                            .count() *
                                                        LocalClock::kTicksPerSecond;
  const int64_t offset = clock.Now() - utc;
  // Real zones lie between UTC-12 and UTC+14.
  EXPECT_GE(offset, -12 * 3600 * LocalClock::kTicksPerSecond - LocalClock::kTicksPerSecond * 5);
  EXPECT_LE(offset, 14 * 3600 * LocalClock::kTicksPerSecond + LocalClock::kTicksPerSecond * 5);
}

}  // namespace
}  // namespace engine
