#include "formats/SheetCell.h"

#include <cmath>

#include "formats/CellText.h"

namespace klonar::formats {

bool fitsDouble(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  size_t dot = s.find('.');
  std::string digits(s.substr(0, dot));
  std::string fraction(dot == std::string_view::npos ? "" : s.substr(dot + 1));
  if (digits.find_first_not_of("0123456789") != std::string::npos ||
      fraction.find_first_not_of("0123456789") != std::string::npos)
    return false;
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  std::string all = digits + fraction;
  size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return true;
  std::string significant = all.substr(first);
  if (fraction.empty()) {
    if (significant.size() < 16) return true;
    if (significant.size() > 16) return false;
    return significant <= "9007199254740992";
  }
  return significant.size() <= 15;
}

SheetCell SheetCell::of(const db::Value& v, bool workbookCalendar) {
  using K = db::Value::Kind;
  SheetCell c;
  auto asText = [&] {
    c.kind = Kind::Text;
    c.text = cellText(v);
    if (c.text.empty()) c.kind = Kind::Empty;
  };
  switch (v.kind()) {
    case K::Null:
      return c;
    case K::Integer: {
      std::string t = v.text();
      if (fitsDouble(t)) {
        c.kind = Kind::Number;
        c.number = v.toDouble();
        if (v.scale() == 0) c.number = static_cast<double>(v.toInt());
      } else {
        c.kind = Kind::Text;
        c.text = t;
      }
      return c;
    }
    case K::Float:
      if (std::isfinite(v.toDouble())) {
        c.kind = Kind::Number;
        c.number = v.toDouble();
      } else {
        asText();
      }
      return c;
    case K::Boolean:
      c.kind = Kind::Boolean;
      c.number = v.toBool() ? 1 : 0;
      return c;
    case K::Date:
    case K::Timestamp:
    case K::Time: {
      DateTime d = v.toDateTime();
      int f = d.tenThousandths();
      bool time = v.kind() == K::Time;
      if (workbookCalendar && (f % 10 != 0 || (!time && d.days() < 61))) {
        asText();
        return c;
      }
      c.kind = time                                    ? Kind::Time
               : (v.kind() == K::Date || !d.hasTime()) ? Kind::Date
                                                       : Kind::DateTime;
      c.millis = f != 0;
      c.moment = d;
      c.number = static_cast<double>(d.days()) +
                 static_cast<double>(d.ticks()) / static_cast<double>(DateTime::kTicksPerDay);
      if (time) c.number = static_cast<double>(d.ticks()) / DateTime::kTicksPerDay;
      return c;
    }
    default:
      asText();
      return c;
  }
}

}  // namespace klonar::formats
