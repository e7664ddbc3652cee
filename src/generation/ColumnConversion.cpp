#include "generation/ColumnConversion.h"

#include <cmath>
#include <limits>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::generation {
namespace {

using db::FieldType;
using db::Value;

bool isDateKind(Value::Kind k) {
  return k == Value::Kind::Date || k == Value::Kind::Time || k == Value::Kind::Timestamp;
}

// The largest unscaled value a column of that byte size holds.
bool fitsSize(std::int64_t v, int size) {
  if (size == 2)
    return v >= std::numeric_limits<short>::min() && v <= std::numeric_limits<short>::max();
  if (size == 4)
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
  return true;
}

bool toExact(const Value& in, const db::ColumnInfo& c, Value& out) {
  if (isDateKind(in.kind())) return false;
  if (in.kind() == Value::Kind::Float) {
    double scaled = in.toDouble() * std::pow(10.0, -c.scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18) return false;
  }
  std::int64_t unscaled = in.toScaled(c.scale);
  if (c.type != FieldType::Numeric || c.size != 8) {
    if (!fitsSize(unscaled, c.size)) return false;
  }
  out = Value::integer(unscaled, c.scale);
  return true;
}

bool toString(const Value& in, const db::ColumnInfo& c, Value& out) {
  Value v = in.kind() == Value::Kind::Text || in.kind() == Value::Kind::Blob
                ? Value::bytes(in.raw(), in.encoding())
                : Value::text(in.text());
  if (c.size > 0) {
    if (v.encoding() == db::Encoding::Utf8) {
      if (text::length(v.raw()) > static_cast<size_t>(c.size))
        v = Value::bytes(text::left(v.raw(), static_cast<size_t>(c.size)), db::Encoding::Utf8);
    } else if (v.raw().size() > static_cast<size_t>(c.size)) {
      v = Value::bytes(v.raw().substr(0, static_cast<size_t>(c.size)), v.encoding());
    }
  }
  out = std::move(v);
  return true;
}

}  // namespace

bool convertForColumn(const Value& in, const db::ColumnInfo& c, Value& out) {
  if (in.isNull()) {
    out = Value();
    return true;
  }
  try {
    switch (c.type) {
      case FieldType::SmallInt:
      case FieldType::Integer:
      case FieldType::BigInt:
        return toExact(in, c, out);
      case FieldType::Numeric:
        if (!c.doubleBacked) return toExact(in, c, out);
        [[fallthrough]];
      case FieldType::Float:
      case FieldType::Double: {
        if (isDateKind(in.kind())) return false;
        out = Value::real(in.toDouble());
        return true;
      }
      case FieldType::Date:
      case FieldType::Time:
      case FieldType::Timestamp: {
        if (in.kind() == Value::Kind::Integer || in.kind() == Value::Kind::Boolean) return false;
        DateTime d = in.toDateTime();
        out = c.type == FieldType::Date   ? Value::date(d)
              : c.type == FieldType::Time ? Value::time(d)
                                          : Value::timestamp(d);
        return true;
      }
      case FieldType::Char:
      case FieldType::VarChar:
        return toString(in, c, out);
      case FieldType::Boolean:
        out = Value::boolean(in.toBool());
        return true;
      default:
        out = in;
        return true;
    }
  } catch (const Error&) {
    return false;
  }
}

}  // namespace klonar::generation
