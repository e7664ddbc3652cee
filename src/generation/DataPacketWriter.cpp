#include "generation/DataPacketWriter.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "base/Text.h"
#include "generation/Base64.h"

namespace klonar::generation {
namespace {

using Kind = DataPacketField::Kind;

const char kHex[] = "0123456789ABCDEF";

void appendReference(std::string& out, char32_t code) {
  out += "&#x";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[code & 15];
    code >>= 4;
  } while (code);
  while (n)
    out += digits[--n];
  out += ';';
}

// One Windows-1251 byte (or ASCII character) as attribute text.
void appendByte(std::string& out, unsigned char b) {
  switch (b) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    default:
      if (b < 0x20) {
        appendReference(out, b);
      } else {
        out += static_cast<char>(b);
      }
  }
}

void appendSingleByte(std::string& out, std::string_view bytes) {
  for (char c : bytes)
    appendByte(out, static_cast<unsigned char>(c));
}

using text::decodeUtf8;

void appendUtf8(std::string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      appendByte(out, b);
      ++i;
      continue;
    }
    char32_t c = 0;
    size_t n = decodeUtf8(utf8, i, c);
    if (n == 0) {
      out += '?';
      ++i;
      continue;
    }
    std::string single = text::toCp1251(utf8.substr(i, n));
    if (single.size() == 1 && single[0] != '?') {
      out += single;
    } else {
      appendReference(out, c);
    }
    i += n;
  }
}

void appendText(std::string& out, const db::Value& v) {
  if ((v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Blob) &&
      v.encoding() != db::Encoding::Utf8) {
    appendSingleByte(out, v.raw());
  } else {
    appendUtf8(out, v.text());
  }
}

// A fixed-char value as its field's width of characters: the blanks the server pads with
// count bytes, which through a UTF8 connection are more than the characters.
db::Value paddedToWidth(const db::Value& v, int width) {
  if (v.kind() != db::Value::Kind::Text || v.encoding() == db::Encoding::Binary) return v;
  std::string s = v.raw();
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  size_t n = v.encoding() == db::Encoding::Utf8 ? text::length(s) : s.size();
  if (n < static_cast<size_t>(width)) s.append(static_cast<size_t>(width) - n, ' ');
  return db::Value::bytes(std::move(s), v.encoding());
}

void appendDigits(std::string& out, int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  out += buf;
}

void appendDate(std::string& out, const DateTime& d) {
  appendDigits(out, d.year(), 4);
  appendDigits(out, d.month(), 2);
  appendDigits(out, d.day(), 2);
}

// hh:nn:ssSSS, with a fourth fraction digit when the ten-thousandths are not zero.
void appendTime(std::string& out, const DateTime& t) {
  appendDigits(out, t.hour(), 2);
  out += ':';
  appendDigits(out, t.minute(), 2);
  out += ':';
  appendDigits(out, t.second(), 2);
  int f = t.tenThousandths();
  if (f % 10 == 0) {
    appendDigits(out, f / 10, 3);
  } else {
    appendDigits(out, f, 4);
  }
}

// UTF-8 as UTF-16LE bytes.
std::string utf16le(std::string_view utf8) {
  std::string out;
  for (char16_t u : text::toUtf16(utf8)) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  }
  return out;
}

}  // namespace

DataPacketWriter::DataPacketWriter(std::ostream& out, std::vector<DataPacketField> fields)
    : out_(out), fields_(std::move(fields)) {
  buffer_ =
      "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\r\n";
  for (const DataPacketField& f : fields_) {
    std::string name;
    appendUtf8(name, f.name);
    names_.push_back(name);
    buffer_ += "<FIELD attrname=\"" + name + "\" fieldtype=\"" + f.fieldType + "\"";
    if (f.kind == Kind::Exact) buffer_ += " DECIMALS=\"" + std::to_string(f.decimals) + "\"";
    if (f.width > 0) buffer_ += " WIDTH=\"" + std::to_string(f.width) + "\"";
    if (!f.subType.empty()) buffer_ += " SUBTYPE=\"" + f.subType + "\"";
    if (f.required) buffer_ += " required=\"true\"";
    buffer_ += "/>\r\n";
  }
  buffer_ += "</FIELDS></METADATA><ROWDATA>\r\n";
}

void DataPacketWriter::appendValue(std::string& out, const DataPacketField& f, const db::Value& v) {
  switch (f.kind) {
    case Kind::Integer:
      out += std::to_string(v.toInt());
      return;
    case Kind::Real: {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
      out.append(buf, r.ptr);
      return;
    }
    case Kind::Exact: {
      if (v.kind() != db::Value::Kind::Float) {
        out += db::formatScaled(v.toScaled(-f.decimals), -f.decimals);
        return;
      }
      // A double-backed column's double: the shortest decimal that reads back as it.
      char buf[512];
      auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble(), std::chars_format::fixed);
      out.append(buf, r.ptr);
      return;
    }
    case Kind::Date:
      appendDate(out, v.toDateTime());
      return;
    case Kind::Time:
      appendTime(out, v.toDateTime());
      return;
    case Kind::DateTime: {
      DateTime d = v.toDateTime();
      appendDate(out, d);
      out += 'T';
      appendTime(out, d);
      return;
    }
    case Kind::Boolean:
      out += v.toBool() ? "TRUE" : "FALSE";
      return;
    case Kind::TextBlob:
      base64::encodeTo(v.encoding() == db::Encoding::Utf8 ? text::toCp1251(v.raw()) : v.raw(), out);
      return;
    case Kind::WideTextBlob:
      base64::encodeTo(utf16le(v.text()), out);
      return;
    case Kind::BinaryBlob:
      base64::encodeTo(v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Blob
                           ? v.raw()
                           : v.text(),
                       out);
      return;
    case Kind::String:
      if (f.width > 0 && text::sameText(f.subType, "FixedChar")) {
        appendText(out, paddedToWidth(v, f.width));
      } else {
        appendText(out, v);
      }
      return;
  }
}

std::string DataPacketWriter::attributeText(const DataPacketField& field, const db::Value& value) {
  std::string out;
  appendValue(out, field, value);
  return out;
}

void DataPacketWriter::writeRow(const std::vector<db::Value>& row) {
  buffer_ += "<ROW";
  for (size_t i = 0; i < fields_.size() && i < row.size(); ++i) {
    if (row[i].isNull()) continue;
    buffer_ += ' ';
    buffer_ += names_[i];
    buffer_ += "=\"";
    appendValue(buffer_, fields_[i], row[i]);
    buffer_ += '"';
  }
  buffer_ += "/>\r\n";
  flushIfFull(false);
}

void DataPacketWriter::finish() {
  buffer_ += "</ROWDATA></DATAPACKET>\r\n";
  flushIfFull(true);
  out_.flush();
}

void DataPacketWriter::flushIfFull(bool force) {
  if (!force && buffer_.size() < (1 << 16)) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace klonar::generation
