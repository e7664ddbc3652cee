#include "db/FieldType.h"

namespace klonar::db {

const char* fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::SmallInt:
      return "SMALLINT";
    case FieldType::Integer:
      return "INTEGER";
    case FieldType::BigInt:
      return "BIGINT";
    case FieldType::Float:
      return "FLOAT";
    case FieldType::Double:
      return "DOUBLE PRECISION";
    case FieldType::Numeric:
      return "NUMERIC";
    case FieldType::Char:
      return "CHAR";
    case FieldType::VarChar:
      return "VARCHAR";
    case FieldType::Date:
      return "DATE";
    case FieldType::Time:
      return "TIME";
    case FieldType::Timestamp:
      return "TIMESTAMP";
    case FieldType::TextBlob:
      return "BLOB SUB_TYPE 1";
    case FieldType::Blob:
      return "BLOB";
    case FieldType::Boolean:
      return "BOOLEAN";
    case FieldType::Unknown:
      break;
  }
  return "UNKNOWN";
}

bool isStringType(FieldType t) {
  return t == FieldType::Char || t == FieldType::VarChar;
}

bool isBlobType(FieldType t) {
  return t == FieldType::TextBlob || t == FieldType::Blob;
}

}  // namespace klonar::db
