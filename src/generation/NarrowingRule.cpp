#include "generation/NarrowingRule.h"

#include <cmath>

#include "base/Error.h"
#include "base/Text.h"
#include "generation/ColumnConversion.h"

namespace klonar::generation {
namespace {

using db::FieldType;
using db::Value;

enum class Family { String, TextBlob, Blob, Exact, Approx, Date, Time, Timestamp, Boolean, Other };

Family familyOf(FieldType t) {
  switch (t) {
    case FieldType::Char:
    case FieldType::VarChar:
      return Family::String;
    case FieldType::TextBlob:
      return Family::TextBlob;
    case FieldType::Blob:
      return Family::Blob;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Numeric:
      return Family::Exact;
    case FieldType::Float:
    case FieldType::Double:
      return Family::Approx;
    case FieldType::Date:
      return Family::Date;
    case FieldType::Time:
      return Family::Time;
    case FieldType::Timestamp:
      return Family::Timestamp;
    case FieldType::Boolean:
      return Family::Boolean;
    default:
      return Family::Other;
  }
}

// The largest absolute value an exact column holds: its storage's range at its scale.
double exactRange(const db::ColumnInfo& c) {
  double unscaled = c.size == 2 ? 32767.0 : c.size == 4 ? 2147483647.0 : 9.2e18;
  return unscaled * std::pow(10.0, c.scale);
}

// The longest text of a value of the family (as Value::text writes it).
size_t longestText(const db::ColumnInfo& c) {
  switch (familyOf(c.type)) {
    case Family::String:
      return static_cast<size_t>(c.size);
    case Family::Exact:
    case Family::Approx:
      return 24;  // 19 digits, sign, point, or 15 digits with an exponent
    case Family::Date:
      return 10;  // dd.mm.yyyy
    case Family::Time:
      return 13;  // hh:nn:ss.zzzz
    case Family::Timestamp:
      return 24;
    case Family::Boolean:
      return 5;
    default:
      return std::string::npos;
  }
}

bool stringNarrowing(const db::ColumnInfo& from, const db::ColumnInfo& to) {
  size_t longest = longestText(from);
  return to.size <= 0 || longest == std::string::npos || static_cast<size_t>(to.size) < longest;
}

// The uncut text a string column would get (as the conversion builds it).
std::string uncutText(const Value& v) {
  return v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Blob ? v.raw() : v.text();
}

bool changed(const Value& in, const db::ColumnInfo& to, const Value& out) {
  switch (familyOf(to.type)) {
    case Family::String: {
      // A cut that takes only trailing blanks (a padded CHAR) loses nothing.
      return text::trimRight(uncutText(in)).size() > out.raw().size();
    }
    case Family::Exact: {
      // A double-backed column holds the double nearest an exact number: it changes only
      // a number that no double holds at the number's own scale.
      if (in.kind() == Value::Kind::Integer && to.doubleBacked)
        return Value::real(out.toDouble()).toScaled(in.scale()) != in.toScaled(in.scale());
      if (in.kind() == Value::Kind::Integer) return !(in == out);
      double d = in.toDouble();
      return std::fabs(out.toDouble() - d) > 1e-9 * std::max(1.0, std::fabs(d));
    }
    case Family::Date:
    case Family::Time:
    case Family::Timestamp:
      return in.kind() != Value::Kind::Float && !(in.toDateTime() == out.toDateTime());
    default:
      return false;
  }
}

}  // namespace

bool NarrowingRule::isNarrowing(const db::ColumnInfo& from, const db::ColumnInfo& to) {
  Family f = familyOf(from.type), t = familyOf(to.type);
  switch (t) {
    case Family::String:
      return stringNarrowing(from, to);
    case Family::TextBlob:
    case Family::Blob:
      return f != Family::String && f != Family::TextBlob && f != Family::Blob;
    case Family::Exact:
      return f != Family::Exact || to.scale > from.scale || exactRange(to) < exactRange(from);
    case Family::Approx:
      return f != Family::Exact && f != Family::Approx;
    case Family::Date:
      return f != Family::Date;
    case Family::Time:
      return f != Family::Time;
    case Family::Timestamp:
      return f != Family::Date && f != Family::Timestamp;
    case Family::Boolean:
      return f != Family::Boolean;
    default:
      return true;
  }
}

NarrowingRule::Fit NarrowingRule::fit(const Value& value, const db::ColumnInfo& to) {
  Value out;
  if (!convertForColumn(value, to, out)) return Fit::Refused;
  try {
    return changed(value, to, out) ? Fit::Changed : Fit::Fits;
  } catch (const Error&) {
    return Fit::Fits;
  }
}

std::string NarrowingRule::typeText(const db::ColumnInfo& c) {
  std::string name = db::fieldTypeName(c.type);
  if (db::isStringType(c.type)) return name + "(" + std::to_string(c.size) + ")";
  if (c.type == FieldType::Numeric) return name + "(*," + std::to_string(-c.scale) + ")";
  return name;
}

}  // namespace klonar::generation
