#include "base/DateTime.h"

#include <cstdio>
#include <ctime>

#include "base/Text.h"

namespace klonar {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// 30.12.1899 counted from 1970-01-01.
constexpr std::int64_t kZeroDateUnix = -25569;

bool readNumber(std::string_view s, size_t& i, int& out, size_t maxDigits) {
  size_t start = i;
  long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < maxDigits) {
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  if (i == start) return false;
  out = static_cast<int>(v);
  return true;
}

// "h:m" or "h:m:s", the seconds with up to four fraction digits (in 1/10000 s).
bool parseClock(std::string_view s, size_t& i, int& h, int& mi, int& sec, int& fraction) {
  sec = 0;
  fraction = 0;
  if (!readNumber(s, i, h, 2) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!readNumber(s, i, mi, 2)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!readNumber(s, i, sec, 2)) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      size_t start = i;
      if (readNumber(s, i, fraction, 4))
        for (size_t n = i - start; n < 4; ++n)
          fraction *= 10;
    }
  }
  return h < 24 && mi < 60 && sec < 60;
}

}  // namespace

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                             int tenThousandths) {
  std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kZeroDateUnix;
  std::int64_t ticks = ((hour * 60LL + minute) * 60 + second) * kTicksPerSecond + tenThousandths;
  return DateTime(days, ticks);
}

DateTime DateTime::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return fromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

DateTime DateTime::today() {
  return now().datePart();
}

void DateTime::civil(int& y, int& m, int& d) const {
  civilFromDays(days_ + kZeroDateUnix, y, m, d);
}

int DateTime::year() const {
  int y, m, d;
  civil(y, m, d);
  return y;
}

int DateTime::month() const {
  int y, m, d;
  civil(y, m, d);
  return m;
}

int DateTime::day() const {
  int y, m, d;
  civil(y, m, d);
  return d;
}

std::string DateTime::dateText() const {
  int y, m, d;
  civil(y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

std::string DateTime::timeText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour(), minute(), second());
  return buf;
}

std::string DateTime::text() const {
  return hasTime() ? dateText() + " " + timeText() : dateText();
}

int DateTime::daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[(month - 1) % 12];
}

std::optional<DateTime> DateTime::parse(std::string_view input) {
  std::string s = text::trim(input);
  size_t i = 0;
  int a, b, c;
  if (!readNumber(s, i, a, 4)) return std::nullopt;
  int y, m, d;
  if (i < s.size() && s[i] == '-') {  // yyyy-mm-dd
    ++i;
    if (!readNumber(s, i, b, 2) || i >= s.size() || s[i] != '-') return std::nullopt;
    ++i;
    if (!readNumber(s, i, c, 2)) return std::nullopt;
    y = a, m = b, d = c;
  } else {
    if (i >= s.size() || s[i] != '.') return std::nullopt;
    ++i;
    if (!readNumber(s, i, b, 2) || i >= s.size() || s[i] != '.') return std::nullopt;
    ++i;
    if (!readNumber(s, i, c, 4)) return std::nullopt;
    d = a, m = b, y = c;
  }
  if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return std::nullopt;
  int h = 0, mi = 0, sec = 0, fraction = 0;
  if (i < s.size()) {
    if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T'))
      ++i;
    if (!parseClock(s, i, h, mi, sec, fraction) || i != s.size()) return std::nullopt;
  }
  return fromCivil(y, m, d, h, mi, sec, fraction);
}

std::optional<DateTime> DateTime::parseTime(std::string_view input) {
  std::string s = text::trim(input);
  size_t i = 0;
  int h, mi, sec, fraction;
  if (!parseClock(s, i, h, mi, sec, fraction) || i != s.size()) return std::nullopt;
  return DateTime(0, ((h * 60LL + mi) * 60 + sec) * kTicksPerSecond + fraction);
}

}  // namespace klonar
