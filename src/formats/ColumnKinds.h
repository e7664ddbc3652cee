#pragma once

#include "db/FieldType.h"

namespace klonar::formats {

// Numbers of every kind: integers, exact and floating.
inline bool isNumber(db::FieldType t) {
  using db::FieldType;
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt ||
         t == FieldType::Float || t == FieldType::Double || t == FieldType::Numeric;
}

}  // namespace klonar::formats
