#include "formats/SqlWriter.h"

#include <cmath>
#include <ostream>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"

namespace klonar::formats {

namespace {

// The longest text put in one literal, in bytes; Firebird takes literals of up to 32,767.
constexpr size_t kLiteralBytes = 30000;

// A CR inside a literal would not survive isql reading the script: it goes as ASCII_CHAR.
std::string textLiteral(std::string_view utf8) {
  std::string quoted = text::replaceAll(utf8, "'", "''");
  return "_UTF8 '" + text::replaceAll(quoted, "\r", "' || ASCII_CHAR(13) || _UTF8 '") + "'";
}

// UTF-8 text cut into pieces of at most n bytes, never inside a character.
std::vector<std::string> pieces(const std::string& s, size_t n) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t end = std::min(s.size(), i + n);
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
      --end;
    out.push_back(s.substr(i, end - i));
    i = end;
  }
  return out;
}

std::string hexLiteral(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "x'";
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "'";
}

std::string timestampText(const DateTime& t) {
  return isoDate(t) + " " + isoTime(t);
}

}  // namespace

SqlWriter::SqlWriter(std::ostream& out, const ExportOptions& options)
    : out_(out), options_(options) {}

std::string SqlWriter::literal(const db::Value& v, const db::ColumnInfo& column, int dialect) {
  using K = db::Value::Kind;
  switch (v.kind()) {
    case K::Null:
      return "NULL";
    case K::Integer:
      return v.text();
    case K::Float: {
      double d = v.toDouble();
      // Firebird's parser refuses numbers under 1e-307 (the smallest doubles among them);
      // such a double goes as an exact division by 2^64 (a literal it reads exactly).
      if (d != 0 && std::fabs(d) < 1e-300)
        return "(" + shortestDouble(std::ldexp(d, 64)) + " / 1.8446744073709552e19)";
      std::string s = shortestDouble(d);
      // A dialect-3 decimal without an exponent would be an exact number: keep it a double.
      if (dialect >= 3 && s.find_first_of("eE") == std::string::npos) s += "e0";
      return s;
    }
    case K::Boolean:
      return v.toBool() ? "TRUE" : "FALSE";
    case K::Date:
      return "'" + isoDate(v.toDateTime()) + "'";
    case K::Time:
      return "'" + isoTime(v.toDateTime()) + "'";
    case K::Timestamp:
      return "'" + timestampText(v.toDateTime()) + "'";
    default: {
      if (v.encoding() == db::Encoding::Binary || column.encoding == db::Encoding::Binary) {
        if (v.raw().size() <= kLiteralBytes / 2) return hexLiteral(v.raw());
        std::string out = "CAST(" + hexLiteral(v.raw().substr(0, kLiteralBytes / 2)) + " AS BLOB)";
        for (size_t i = kLiteralBytes / 2; i < v.raw().size(); i += kLiteralBytes / 2)
          out += " || " + hexLiteral(v.raw().substr(i, kLiteralBytes / 2));
        return out;
      }
      std::string t = v.text();
      if (t.size() <= kLiteralBytes) return textLiteral(t);
      std::vector<std::string> parts = pieces(t, kLiteralBytes);
      std::string out =
          "CAST(" + textLiteral(parts[0]) + " AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)";
      for (size_t i = 1; i < parts.size(); ++i)
        out += "\n || " + textLiteral(parts[i]);
      return out;
    }
  }
}

void SqlWriter::begin(const std::vector<ExportColumn>& columns) {
  if (text::trim(options_.table).empty())
    throw Error(ErrorKind::Convert, "Не задано название таблицы для SQL-скрипта");
  std::vector<std::string> names;
  for (const ExportColumn& c : columns) {
    names.push_back(c.info.origin.empty() ? c.name : c.info.origin);
    columns_.push_back(c.info);
  }
  head_ =
      "INSERT INTO " + text::trim(options_.table) + " (" + text::join(names, ", ") + ") VALUES (";
  out_ << "SET SQL DIALECT " << options_.dialect << ";\r\n";
}

void SqlWriter::row(const std::vector<db::Value>& values) {
  std::string s = head_;
  for (size_t c = 0; c < values.size(); ++c) {
    if (c) s += ", ";
    s += literal(values[c], c < columns_.size() ? columns_[c] : db::ColumnInfo{}, options_.dialect);
  }
  out_ << s << ");\r\n";
}

void SqlWriter::finish() {
  out_ << "COMMIT;\r\n";
  out_.flush();
}

}  // namespace klonar::formats
