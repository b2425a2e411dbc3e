/*
 * Reads the local date and UTC milliseconds from the system, holds fixed values for tests, and
 * formats a moment as UTC text using calendar arithmetic alone, without the device's time zone.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Knows month lengths and leap years: 29 February passes for 2024 and fails for 2023.
bool IsCalendarDay(const CalendarDate& d) {
  using namespace std::chrono;
  return year_month_day(year(d.year), month(static_cast<unsigned>(d.month)), day(static_cast<unsigned>(d.day)))
      .ok();
}

}  // namespace

const Clock& Clock::System() {
  static const SystemClock clock;
  return clock;
}

CalendarDate SystemClock::LocalDate() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) {
    Log("Clock: the local date is unavailable; using 1970-01-01");
    return {};
  }
  // tm counts years from 1900 and months from 0, so 124, 2, 7 becomes 2024-03-07.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t SystemClock::UnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Goes through SetDate so that the starting date is checked too.
FixedClock::FixedClock(CalendarDate date, std::int64_t unixMillis) : m_unixMillis(unixMillis) { SetDate(date); }

void FixedClock::SetDate(CalendarDate date) {
  ENGINE_ASSERT(IsCalendarDay(date), "FixedClock given a day that is not on the calendar");
  m_date = date;
}

std::string FormatUtcTimestamp(std::int64_t unixMillis) {
  using namespace std::chrono;
  const sys_time<milliseconds> moment{milliseconds(unixMillis)};
  // Rounds down, also before 1970: -1 ms falls on 1969-12-31 and leaves 23:59:59.999, where
  // rounding towards zero would leave a negative time.
  const sys_days day = floor<days>(moment);
  const year_month_day ymd(day);
  const hh_mm_ss<milliseconds> time(moment - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

}  // namespace engine
