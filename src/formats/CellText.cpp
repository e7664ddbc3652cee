#include "formats/CellText.h"

#include <charconv>
#include <cstdio>

namespace klonar::formats {

std::string shortestDouble(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return db::formatDouble(v);
  return std::string(buf, end);
}

std::string fractionText(const DateTime& t) {
  int f = t.tenThousandths();
  if (f == 0) return {};
  char buf[8];
  if (f % 10 == 0) {
    std::snprintf(buf, sizeof buf, ".%03d", f / 10);
  } else {
    std::snprintf(buf, sizeof buf, ".%04d", f);
  }
  return buf;
}

std::string cellText(const db::Value& v) {
  switch (v.kind()) {
    case db::Value::Kind::Float:
      return shortestDouble(v.toDouble());
    case db::Value::Kind::Time: {
      DateTime t = v.toDateTime();
      return t.timeText() + fractionText(t);
    }
    case db::Value::Kind::Timestamp: {
      DateTime t = v.toDateTime();
      return t.hasTime() ? t.dateText() + " " + t.timeText() + fractionText(t) : t.dateText();
    }
    default:
      return v.text();
  }
}

std::string isoDate(const DateTime& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  return buf;
}

std::string isoTime(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return buf + fractionText(t);
}

std::string isoTimestamp(const DateTime& t) {
  return isoDate(t) + "T" + isoTime(t);
}

}  // namespace klonar::formats
