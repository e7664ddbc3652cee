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
  Numeric,  // NUMERIC/DECIMAL: stored as a scaled integer, or as a double (doubleBacked)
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
  // Of text and text blobs: the column's own character set where it says how its bytes
  // come (UTF8 and UNICODE_FSS as Utf8, OCTETS as Binary), else the connection's.
  Encoding encoding = Encoding::Cp1251;
  // A dialect-1 NUMERIC or DECIMAL of more than 9 digits: the server keeps a double, and
  // its scale only says how it is meant to be shown. Its values pass as that double.
  bool doubleBacked = false;
};

}  // namespace klonar::db
