#include "db/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::db {
namespace {

std::int64_t pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

// 10^n as a double, exact for n <= 22.
double exactPow10(int n) {
  double p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

// The exact decimal value of a finite double (every double is a finite binary fraction,
// at most 1074 digits after the point).
std::string exactDecimal(double d) {
  char buf[1500];
  std::snprintf(buf, sizeof buf, "%.1100f", d);
  std::string s = buf;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

[[noreturn]] void cannotConvert(const Value& v, const char* to) {
  throw Error(ErrorKind::Convert, "'" + v.text() + "' is not a valid " + to);
}

// Parses a decimal text into an unscaled integer at the given scale.
bool parseDecimal(std::string_view input, int scale, std::int64_t& out) {
  std::string s = text::trim(input);
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return false;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  size_t dot = s.find('.');
  bool plain = s.find_first_of("eE") == std::string::npos;
  if (plain) {
    std::string intPart = s.substr(0, dot),
                frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    int digits = -scale;
    bool roundUp = static_cast<int>(frac.size()) > digits && frac[digits] >= '5';
    frac.resize(digits, '0');
    long long whole;
    std::string w = intPart == "-" || intPart == "+" || intPart.empty() ? intPart + "0" : intPart;
    if (!text::parseInt(w, whole)) return false;
    long long f = frac.empty() ? 0 : std::stoll(frac);
    bool neg = s[0] == '-';
    std::int64_t v = std::llabs(whole) * pow10(digits) + f + (roundUp ? 1 : 0);
    out = neg ? -v : v;
    return true;
  }
  out = static_cast<std::int64_t>(std::llround(d * static_cast<double>(pow10(-scale))));
  return true;
}

}  // namespace

Value Value::integer(std::int64_t v, int scale) {
  Value r;
  r.kind_ = Kind::Integer;
  r.int_ = v;
  r.scale_ = scale;
  return r;
}

Value Value::real(double v) {
  Value r;
  r.kind_ = Kind::Float;
  r.real_ = v;
  return r;
}

Value Value::text(std::string_view utf8) {
  return bytes(std::string(utf8), Encoding::Utf8);
}

Value Value::bytes(std::string b, Encoding enc) {
  Value r;
  r.kind_ = Kind::Text;
  r.bytes_ = std::move(b);
  r.enc_ = enc;
  return r;
}

Value Value::date(DateTime d) {
  Value r;
  r.kind_ = Kind::Date;
  r.dt_ = d.datePart();
  return r;
}

Value Value::time(DateTime t) {
  Value r;
  r.kind_ = Kind::Time;
  r.dt_ = DateTime(0, t.ticks());
  return r;
}

Value Value::timestamp(DateTime t) {
  Value r;
  r.kind_ = Kind::Timestamp;
  r.dt_ = t;
  return r;
}

Value Value::boolean(bool b) {
  Value r;
  r.kind_ = Kind::Boolean;
  r.int_ = b ? 1 : 0;
  return r;
}

Value Value::blob(std::string b, Encoding enc) {
  Value r;
  r.kind_ = Kind::Blob;
  r.bytes_ = std::move(b);
  r.enc_ = enc;
  return r;
}

std::string transcode(std::string_view bytes, Encoding from, Encoding to) {
  if (from == to || from == Encoding::Binary || to == Encoding::Binary) return std::string(bytes);
  return from == Encoding::Utf8 ? text::toCp1251(bytes) : text::fromCp1251(bytes);
}

std::string Value::text() const {
  return textIn(Encoding::Utf8);
}

std::string Value::textIn(Encoding enc) const {
  switch (kind_) {
    case Kind::Null:
      return {};
    case Kind::Integer:
      return formatScaled(int_, scale_);
    case Kind::Float:
      return formatDouble(real_);
    case Kind::Text:
    case Kind::Blob: {
      Encoding from = enc_ == Encoding::Binary ? Encoding::Cp1251 : enc_;
      return enc == Encoding::Binary ? bytes_ : transcode(bytes_, from, enc);
    }
    case Kind::Date:
      return dt_.dateText();
    case Kind::Time:
      return dt_.timeText();
    case Kind::Timestamp:
      return dt_.text();
    case Kind::Boolean:
      return int_ ? "True" : "False";
  }
  return {};
}

std::int64_t Value::toInt() const {
  switch (kind_) {
    case Kind::Integer:
      return scale_ == 0 ? int_ : int_ / pow10(-scale_);
    case Kind::Float:
      return static_cast<std::int64_t>(std::llround(real_));
    case Kind::Boolean:
      return int_;
    case Kind::Text:
    case Kind::Blob: {
      long long v;
      if (text::parseInt(text(), v)) return v;
      std::int64_t scaled;
      if (parseDecimal(text(), 0, scaled)) return scaled;
      cannotConvert(*this, "integer value");
    }
    case Kind::Null:
      return 0;
    default:
      cannotConvert(*this, "integer value");
  }
}

double Value::toDouble() const {
  switch (kind_) {
    case Kind::Integer: {
      // Both parts exact as doubles: their quotient is the double nearest the number.
      // Otherwise the decimal text is, read as a double.
      std::uint64_t magnitude =
          int_ < 0 ? 0 - static_cast<std::uint64_t>(int_) : static_cast<std::uint64_t>(int_);
      if (scale_ == 0) return static_cast<double>(int_);
      if (magnitude <= (std::uint64_t{1} << 53) && scale_ >= -22)
        return static_cast<double>(int_) / exactPow10(-scale_);
      return std::strtod(formatScaled(int_, scale_).c_str(), nullptr);
    }
    case Kind::Float:
      return real_;
    case Kind::Boolean:
      return static_cast<double>(int_);
    case Kind::Null:
      return 0;
    case Kind::Text:
    case Kind::Blob: {
      std::string s = text::trim(text());
      for (char& c : s)
        if (c == ',') c = '.';
      char* end = nullptr;
      double d = std::strtod(s.c_str(), &end);
      if (!s.empty() && end == s.c_str() + s.size()) return d;
      cannotConvert(*this, "floating point value");
    }
    default:
      cannotConvert(*this, "floating point value");
  }
}

std::int64_t Value::toScaled(int scale) const {
  if (kind_ == Kind::Integer) {
    if (scale_ == scale) return int_;
    if (scale_ > scale) return int_ * pow10(scale_ - scale);
    std::int64_t div = pow10(scale - scale_);
    std::int64_t q = int_ / div, r = int_ % div;
    if (std::llabs(r) * 2 >= div) q += int_ < 0 ? -1 : 1;
    return q;
  }
  if (kind_ == Kind::Text || kind_ == Kind::Blob) {
    std::int64_t out;
    if (parseDecimal(text(), scale, out)) return out;
    cannotConvert(*this, "numeric value");
  }
  // A double is rounded as the number it holds: multiplying it by a power of ten first
  // would round twice (2.675 holds 2.67499999999999982 and is 2.67 at scale -2).
  std::int64_t out;
  if (kind_ == Kind::Float && scale < 0 && std::isfinite(real_) && std::fabs(real_) < 9.2e18 &&
      parseDecimal(exactDecimal(real_), scale, out))
    return out;
  return static_cast<std::int64_t>(std::llround(toDouble() * static_cast<double>(pow10(-scale))));
}

bool Value::toBool() const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
      return int_ != 0;
    case Kind::Float:
      return real_ != 0;
    case Kind::Null:
      return false;
    case Kind::Text:
    case Kind::Blob: {
      std::string t = text::upperAscii(text::trim(text()));
      if (t == "TRUE" || t == "Y" || t == "1" || t == "T") return true;
      if (t == "FALSE" || t == "N" || t == "0" || t == "F" || t.empty()) return false;
      cannotConvert(*this, "boolean value");
    }
    default:
      cannotConvert(*this, "boolean value");
  }
}

DateTime Value::toDateTime() const {
  switch (kind_) {
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
      return dt_;
    case Kind::Text:
    case Kind::Blob: {
      if (auto d = DateTime::parse(text())) return *d;
      if (auto t = DateTime::parseTime(text())) return *t;
      cannotConvert(*this, "date and time");
    }
    case Kind::Null:
      return DateTime();
    case Kind::Float: {
      double days = std::floor(real_);
      return DateTime(static_cast<std::int64_t>(days),
                      std::llround((real_ - days) * DateTime::kTicksPerDay));
    }
    default:
      cannotConvert(*this, "date and time");
  }
}

bool Value::operator==(const Value& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Integer:
      return scale_ == o.scale_
                 ? int_ == o.int_
                 : toScaled(std::min(scale_, o.scale_)) == o.toScaled(std::min(scale_, o.scale_));
    case Kind::Float:
      return real_ == o.real_;
    case Kind::Text:
    case Kind::Blob:
      return enc_ == o.enc_ ? bytes_ == o.bytes_ : text() == o.text();
    case Kind::Boolean:
      return int_ == o.int_;
    default:
      return dt_ == o.dt_;
  }
}

std::string formatDouble(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  if (s.find('e') != std::string::npos) {
    double a = std::fabs(v);
    if (a >= 1e-5 && a < 1e15) {
      std::snprintf(buf, sizeof buf, "%.15f", v);
      s = buf;
      while (!s.empty() && s.back() == '0')
        s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
  }
  if (s == "-0") s = "0";
  return s;
}

std::string formatScaled(std::int64_t unscaled, int scale) {
  if (scale >= 0) {
    std::string s = std::to_string(unscaled);
    if (unscaled != 0) s.append(static_cast<size_t>(scale), '0');
    return s;
  }
  bool neg = unscaled < 0;
  std::uint64_t a =
      neg ? 0 - static_cast<std::uint64_t>(unscaled) : static_cast<std::uint64_t>(unscaled);
  std::string digits = std::to_string(a);
  size_t fracLen = static_cast<size_t>(-scale);
  if (digits.size() <= fracLen) digits.insert(0, fracLen - digits.size() + 1, '0');
  std::string whole = digits.substr(0, digits.size() - fracLen);
  std::string frac = digits.substr(digits.size() - fracLen);
  while (!frac.empty() && frac.back() == '0')
    frac.pop_back();
  std::string s = (neg ? "-" : "") + whole;
  if (!frac.empty()) s += "." + frac;
  return s;
}

}  // namespace klonar::db
