/*
 * Checks the timestamp formatter against known moments, then the two clocks: the fixed one returns
 * what was set and aborts on an impossible date, while the system one can only be checked for
 * plausible ranges.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ClockTest, UtcTimestampsToTheMillisecond) {
  struct Case {
    std::int64_t millis;
    const char* text;
  };
  // The value -1 needs rounding down: it is day -1 plus 86399999 ms, so 23:59:59.999 on the day
  // before the epoch. Rounding toward zero would leave it on 1970-01-01. The two values from 2000
  // are one millisecond apart, across the start of a leap day.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1709806272345, "2024-03-07T10:11:12.345Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {951782399999, "2000-02-28T23:59:59.999Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {253402300799999, "9999-12-31T23:59:59.999Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatUtcTimestamp(c.millis), c.text) << c.millis;
}

TEST(ClockTest, FixedClockSaysWhatItIsTold) {
  FixedClock clock({2024, 3, 7}, 1709806272345);
  EXPECT_EQ(clock.LocalDate(), (CalendarDate{2024, 3, 7}));
  EXPECT_EQ(clock.UnixMillis(), 1709806272345);
  clock.SetDate({2024, 2, 29});
  clock.SetUnixMillis(5);
  EXPECT_EQ(clock.LocalDate(), (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(clock.UnixMillis(), 5);
}

TEST(ClockDeathTest, FixedClockRefusesADayNotOnTheCalendar) {
  // In this style the child process runs the test binary anew instead of continuing from a fork,
  // which matters when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FixedClock clock;
  EXPECT_DEATH(clock.SetDate({2023, 2, 29}), "not on the calendar");
  EXPECT_DEATH(clock.SetDate({2024, 13, 1}), "not on the calendar");
  EXPECT_DEATH(clock.SetDate({2024, 4, 0}), "not on the calendar");
}

TEST(ClockTest, SystemClockGivesARealDayAndAPlausibleMoment) {
  const Clock& clock = Clock::System();
  const CalendarDate today = clock.LocalDate();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
  EXPECT_GT(clock.UnixMillis(), 1704067200000);  // after 2024-01-01
  EXPECT_EQ(&Clock::System(), &clock);
}

}  // namespace
}  // namespace engine
