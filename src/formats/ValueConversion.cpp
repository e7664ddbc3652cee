#include "formats/ValueConversion.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "formats/ColumnKinds.h"

namespace klonar::formats {

namespace {

using db::FieldType;
using db::Value;

[[noreturn]] void refuse(const std::string& why) {
  throw Error(ErrorKind::Convert, why);
}

std::string shown(std::string_view t) {
  std::string s(t.substr(0, 40));
  return "«" + s + (t.size() > 40 ? "...»" : "»");
}

bool integerRange(FieldType type, long long v) {
  if (type == FieldType::SmallInt) return v >= -32768 && v <= 32767;
  if (type == FieldType::Integer)
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  return true;
}

Value integerValue(std::string_view t, const db::ColumnInfo& c) {
  long long v = 0;
  if (!text::parseInt(t, v)) refuse(shown(t) + " не является целым числом");
  if (!integerRange(c.type, v)) refuse(shown(t) + " вне пределов поля " + c.name);
  return Value::integer(v);
}

// A plain decimal ("-12.50") as an exact integer at its own scale; nothing when it has an
// exponent or more digits than 18.
std::optional<Value> exactDecimal(const std::string& s) {
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  std::string digits;
  int scale = 0;
  bool dot = false;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !dot) {
      dot = true;
    } else if (s[i] >= '0' && s[i] <= '9') {
      digits += s[i];
      if (dot) --scale;
    } else {
      return std::nullopt;
    }
  }
  size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  long long v = std::stoll(digits);
  return Value::integer(s[0] == '-' ? -v : v, scale);
}

std::string decimalText(std::string_view t) {
  std::string s = text::trim(t);
  if (s.find('.') == std::string::npos) {
    for (char& ch : s)
      if (ch == ',') ch = '.';
  }
  return s;
}

Value numberValue(std::string_view t, const db::ColumnInfo& c) {
  std::string s = decimalText(t);
  char* end = nullptr;
  double d = s.empty() ? 0 : std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d))
    refuse(shown(t) + " не является числом");
  if (c.type == FieldType::Float || c.type == FieldType::Double) return Value::real(d);
  if (auto exact = exactDecimal(s)) return *exact;
  return Value::real(d);
}

Value booleanValue(std::string_view t) {
  std::string u = text::upper(text::trim(t));
  if (u == "TRUE" || u == "T" || u == "Y" || u == "1" || u == "ДА") return Value::boolean(true);
  if (u == "FALSE" || u == "F" || u == "N" || u == "0" || u == "НЕТ") return Value::boolean(false);
  refuse(shown(t) + " не является логическим значением");
}

void checkLength(const Value& v, const db::ColumnInfo& c) {
  if ((c.type != FieldType::Char && c.type != FieldType::VarChar) || c.size <= 0) return;
  size_t n = v.encoding() == db::Encoding::Utf8 ? text::length(v.raw()) : v.raw().size();
  if (n > static_cast<size_t>(c.size))
    refuse("значение длиной " + std::to_string(n) + " символов не помещается в поле " + c.name +
           " (" + std::to_string(c.size) + ")");
}

}  // namespace

Value valueFromText(std::string_view t, const db::ColumnInfo& c) {
  switch (c.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
      return integerValue(text::trim(t), c);
    case FieldType::Float:
    case FieldType::Double:
    case FieldType::Numeric:
      return numberValue(t, c);
    case FieldType::Date:
    case FieldType::Timestamp: {
      auto d = DateTime::parse(text::trim(t));
      if (!d) refuse(shown(t) + " не является датой");
      return c.type == FieldType::Date ? Value::date(*d) : Value::timestamp(*d);
    }
    case FieldType::Time: {
      auto d = DateTime::parseTime(text::trim(t));
      if (!d) refuse(shown(t) + " не является временем");
      return Value::time(*d);
    }
    case FieldType::Boolean:
      return booleanValue(t);
    case FieldType::TextBlob:
      return Value::blob(std::string(t), db::Encoding::Utf8);
    case FieldType::Blob:
      return Value::blob(std::string(t), db::Encoding::Binary);
    default: {
      Value v = Value::text(t);
      checkLength(v, c);
      return v;
    }
  }
}

Value convertValue(const Value& v, const db::ColumnInfo& c) {
  using K = Value::Kind;
  if (v.isNull()) return v;
  switch (v.kind()) {
    case K::Text:
    case K::Blob:
      if (isStringType(c.type) || isBlobType(c.type)) {
        checkLength(v, c);
        return v;
      }
      return valueFromText(v.text(), c);
    case K::Float: {
      double d = v.toDouble();
      switch (c.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt: {
          if (d != std::floor(d) || std::fabs(d) > 9.2e18)
            refuse(shortestDouble(d) + " не является целым числом");
          auto n = static_cast<long long>(d);
          if (!integerRange(c.type, n)) refuse(shortestDouble(d) + " вне пределов поля " + c.name);
          return Value::integer(n);
        }
        case FieldType::Float:
        case FieldType::Double:
        case FieldType::Numeric:
          return v;
        default:
          return valueFromText(shortestDouble(d), c);
      }
    }
    case K::Integer:
      if (c.type == FieldType::Float || c.type == FieldType::Double)
        return Value::real(v.toDouble());
      if (isNumber(c.type)) {
        if (v.scale() < 0 && c.type != FieldType::Numeric) return valueFromText(v.text(), c);
        if (v.scale() == 0 && !integerRange(c.type, v.toInt()))
          refuse(v.text() + " вне пределов поля " + c.name);
        return v;
      }
      return valueFromText(v.text(), c);
    case K::Date:
    case K::Timestamp:
    case K::Time: {
      DateTime d = v.toDateTime();
      if (c.type == FieldType::Date) return Value::date(d);
      if (c.type == FieldType::Timestamp) return Value::timestamp(d);
      if (c.type == FieldType::Time) return Value::time(d);
      return valueFromText(cellText(v), c);
    }
    case K::Boolean:
      if (c.type == FieldType::Boolean) return v;
      return valueFromText(v.toBool() ? "1" : "0", c);
    default:
      return v;
  }
}

}  // namespace klonar::formats
