#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace klonar {

// A calendar date and time of day, counted as the program counts them: whole days since
// 30.12.1899 (the zero date) and the time in 1/10000 seconds since midnight.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10000;
  static constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;

  DateTime() = default;
  DateTime(std::int64_t days, std::int64_t ticks) : days_(days), ticks_(ticks) {}
  static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int tenThousandths = 0);
  // The local date and time now.
  static DateTime now();
  static DateTime today();

  std::int64_t days() const { return days_; }
  std::int64_t ticks() const { return ticks_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks_ / (3600 * kTicksPerSecond)); }
  int minute() const { return static_cast<int>(ticks_ / (60 * kTicksPerSecond) % 60); }
  int second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  int tenThousandths() const { return static_cast<int>(ticks_ % kTicksPerSecond); }
  bool hasTime() const { return ticks_ != 0; }
  DateTime datePart() const { return DateTime(days_, 0); }

  // "dd.mm.yyyy"
  std::string dateText() const;
  // "hh:mm:ss"
  std::string timeText() const;
  // "dd.mm.yyyy", followed by " hh:mm:ss" unless the time is midnight.
  std::string text() const;
  // Parses "d.m.yyyy", optionally followed by a blank and "h:m" or "h:m:s". Also accepts
  // "yyyy-mm-dd" with an optional "hh:mm:ss" after a blank or "T". Seconds may carry up
  // to four fraction digits after a ".".
  static std::optional<DateTime> parse(std::string_view s);
  // Parses "h:m" or "h:m:s" (with a fraction as in parse) as a time of day on the zero
  // date.
  static std::optional<DateTime> parseTime(std::string_view s);

  // The last day of a month.
  static int daysInMonth(int year, int month);

  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  void civil(int& y, int& m, int& d) const;
  std::int64_t days_ = 0;
  std::int64_t ticks_ = 0;
};

}  // namespace klonar
