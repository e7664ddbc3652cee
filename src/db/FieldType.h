#pragma once

#include <string>

#include "db/Value.h"

namespace klonar::db {

// The column types a dialect-1 or dialect-3 database holds.
enum class FieldType {
  Unknown,
  SmallInt,
  Integer,
  BigInt,
  Float,
  Double,
  Numeric,  // exact scaled number (NUMERIC/DECIMAL stored as an integer)
  Char,
  VarChar,
  Date,
  Time,
  Timestamp,
  TextBlob,
  Blob,
  Boolean,
};

const char* fieldTypeName(FieldType t);
bool isStringType(FieldType t);
bool isBlobType(FieldType t);

// Description of a result column or a dataset field.
struct ColumnInfo {
  std::string name;      // the column's name or alias as the statement gives it
  std::string relation;  // the table it comes from ("" for expressions)
  std::string origin;    // the table column's own name ("" for expressions)
  FieldType type = FieldType::Unknown;
  int size = 0;   // characters for strings, bytes otherwise
  int scale = 0;  // <= 0 for exact numbers
  bool required = false;
  Encoding encoding = Encoding::Cp1251;  // of text and text blobs
};

}  // namespace klonar::db
