#pragma once
// Wall-clock time, behind an interface so tests can fix the day and the
// moment. Game time is not here: it lives with the frame loop.
#include <cstdint>
#include <string>

namespace engine {

// A day of the local calendar: month 1 to 12, day 1 to 31.
struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const CalendarDate&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today in the device's local time zone.
  virtual CalendarDate LocalDate() const = 0;
  // Milliseconds since 1970-01-01T00:00:00Z.
  virtual std::int64_t UnixMillis() const = 0;

  // The machine's own clock; stateless, shared.
  static const Clock& System();
};

class SystemClock final : public Clock {
 public:
  CalendarDate LocalDate() const override;
  std::int64_t UnixMillis() const override;
};

// A clock that says whatever the test sets.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(CalendarDate date = {2024, 1, 1}, std::int64_t unixMillis = 0);
  CalendarDate LocalDate() const override { return m_date; }
  std::int64_t UnixMillis() const override { return m_unixMillis; }
  // The date must be a real calendar day (checked: a test's own mistake).
  void SetDate(CalendarDate date);
  void SetUnixMillis(std::int64_t unixMillis) { m_unixMillis = unixMillis; }

 private:
  CalendarDate m_date;
  std::int64_t m_unixMillis;
};

// "2024-03-07T10:11:12.345Z": a moment in UTC, to the millisecond.
std::string FormatUtcTimestamp(std::int64_t unixMillis);

}  // namespace engine
