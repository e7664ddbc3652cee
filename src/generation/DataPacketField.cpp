#include "generation/DataPacketField.h"

#include "base/Text.h"

namespace klonar::generation {
namespace {

using db::FieldType;
using Kind = DataPacketField::Kind;

// Digits of an exact number stored in that many bytes.
int precisionOf(int bytes) {
  return bytes <= 2 ? 4 : bytes <= 4 ? 9 : 18;
}

}  // namespace

DataPacketField DataPacketField::of(const db::ColumnInfo& c) {
  DataPacketField f;
  f.name = c.name;
  f.required = c.required;
  switch (c.type) {
    case FieldType::SmallInt:
      f.fieldType = "i2";
      break;
    case FieldType::Integer:
      f.fieldType = "i4";
      break;
    case FieldType::BigInt:
      f.fieldType = "i8";
      break;
    case FieldType::Float:
    case FieldType::Double:
      f.fieldType = "r8";
      break;
    case FieldType::Numeric:
      f.fieldType = "fixedFMT";
      f.width = precisionOf(c.size);
      f.decimals = -c.scale;
      break;
    case FieldType::Char:
    case FieldType::VarChar:
      if (c.encoding == db::Encoding::Binary) {
        f.fieldType = "bin.hex";
        f.subType = "Binary";
      } else {
        f.fieldType = "string";
        if (c.type == FieldType::Char) f.subType = "FixedChar";
      }
      f.width = c.size;
      break;
    case FieldType::Date:
      f.fieldType = "date";
      break;
    case FieldType::Time:
      f.fieldType = "time";
      break;
    case FieldType::Timestamp:
      f.fieldType = "dateTime";
      break;
    case FieldType::TextBlob:
      f.fieldType = "bin.hex";
      f.subType = c.encoding == db::Encoding::Utf8 ? "WideText" : "Text";
      break;
    case FieldType::Blob:
      f.fieldType = "bin.hex";
      f.subType = "Binary";
      break;
    case FieldType::Boolean:
      f.fieldType = "boolean";
      break;
    case FieldType::Unknown:
      f.fieldType = "string";
      break;
  }
  f.kind = kindOf(f.fieldType, f.subType);
  return f;
}

Kind DataPacketField::kindOf(const std::string& fieldType, const std::string& subType) {
  std::string t = text::lowerAscii(fieldType);
  if (t == "i1" || t == "i2" || t == "i4" || t == "i8" || t == "ui1" || t == "ui2" || t == "ui4" ||
      t == "ui8")
    return Kind::Integer;
  if (t == "r8" || t == "r4") return Kind::Real;
  if (t == "fixed" || t == "fixedfmt" || t == "fixedfmtbcd" || t == "bcd") return Kind::Exact;
  if (t == "date") return Kind::Date;
  if (t == "time") return Kind::Time;
  if (t == "datetime" || t == "sqldatetime") return Kind::DateTime;
  if (t == "boolean") return Kind::Boolean;
  if (t == "bin.hex") {
    if (text::sameText(subType, "Text")) return Kind::TextBlob;
    if (text::sameText(subType, "WideText")) return Kind::WideTextBlob;
    return Kind::BinaryBlob;
  }
  return Kind::String;
}

}  // namespace klonar::generation
