#include "formats/JsonWriter.h"

#include <cmath>
#include <ostream>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"

namespace klonar::formats {

JsonWriter::JsonWriter(std::ostream& out) : out_(out) {}

std::string JsonWriter::quoted(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void JsonWriter::begin(const std::vector<ExportColumn>& columns) {
  for (const ExportColumn& c : columns)
    keys_.push_back(quoted(c.name) + ":");
  out_ << "[";
}

void JsonWriter::row(const std::vector<db::Value>& values) {
  using K = db::Value::Kind;
  std::string o = rows_++ ? ",\n{" : "\n{";
  for (size_t c = 0; c < values.size() && c < keys_.size(); ++c) {
    if (c) o += ",";
    o += keys_[c];
    const db::Value& v = values[c];
    switch (v.kind()) {
      case K::Null:
        o += "null";
        break;
      case K::Integer:
        o += v.text();
        break;
      case K::Float: {
        double d = v.toDouble();
        o += std::isfinite(d) ? shortestDouble(d) : quoted(shortestDouble(d));
        break;
      }
      case K::Boolean:
        o += v.toBool() ? "true" : "false";
        break;
      case K::Date:
        o += quoted(isoDate(v.toDateTime()));
        break;
      case K::Time:
        o += quoted(isoTime(v.toDateTime()));
        break;
      case K::Timestamp:
        o += quoted(isoTimestamp(v.toDateTime()));
        break;
      default:
        o += quoted(text::isValidUtf8(v.text()) ? v.text() : text::fromCp1251(v.raw()));
    }
  }
  out_ << o << "}";
}

void JsonWriter::finish() {
  out_ << (rows_ ? "\n]\n" : "]\n");
  out_.flush();
}

}  // namespace klonar::formats
