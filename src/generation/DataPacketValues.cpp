#include "generation/DataPacketValues.h"

#include <algorithm>
#include <charconv>

#include "base/Text.h"
#include "generation/Base64.h"

namespace klonar::generation::packet {
namespace {

using Kind = DataPacketField::Kind;

// The entity or character reference at raw[i] ("&"...";"): its code point and length.
// Besides the characters of XML, references to the control characters are taken (our files
// write them for the control characters of a text).
bool readReference(std::string_view raw, size_t i, char32_t& c, size_t& length) {
  size_t end = raw.find(';', i);
  if (end == std::string_view::npos || end - i > 12) return false;
  std::string_view body = raw.substr(i + 1, end - i - 1);
  length = end - i + 1;
  if (body == "amp")
    c = '&';
  else if (body == "lt")
    c = '<';
  else if (body == "gt")
    c = '>';
  else if (body == "quot")
    c = '"';
  else if (body == "apos")
    c = '\'';
  else if (body.size() > 1 && body[0] == '#') {
    bool hex = body[1] == 'x';
    std::string_view digits = body.substr(hex ? 2 : 1);
    unsigned long v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
        v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || v == 0xFFFE || v == 0xFFFF)
      return false;
    c = static_cast<char32_t>(v);
  } else {
    return false;
  }
  return true;
}

// The text of an attribute value as the file has it, made what XML makes of it: no "<"
// and no control characters but the blanks, each of which becomes a blank (CR LF one
// blank); valid UTF-8 in a UTF-8 file. False when the text is not well-formed.
bool normalize(std::string& raw, bool utf8File) {
  if (utf8File && !text::isValidUtf8(raw)) return false;
  // Most values hold nothing to change: they are passed over in one look.
  size_t first = 0;
  while (first < raw.size() && static_cast<unsigned char>(raw[first]) >= 0x20 && raw[first] != '<')
    ++first;
  if (first == raw.size()) return true;
  size_t out = first;
  for (size_t i = first; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    if (c == '<') return false;
    if (c < 0x20) {
      if (c != '\t' && c != '\n' && c != '\r') return false;
      if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      raw[out++] = ' ';
      continue;
    }
    raw[out++] = raw[i];
  }
  raw.resize(out);
  return true;
}

// An attribute value (normalized) as text: Windows-1251 bytes, or UTF-8 when the file is
// UTF-8 or a reference names a character Windows-1251 lacks. False for a "&" that does not
// start a reference.
bool decodeText(std::string raw, bool utf8File, db::Value& out) {
  if (raw.find('&') == std::string::npos) {
    out = utf8File ? db::Value::bytes(std::move(raw), db::Encoding::Utf8)
                   : db::Value::bytes(std::move(raw), db::Encoding::Cp1251);
    return true;
  }
  std::string bytes;
  bool utf8 = utf8File;
  bytes.reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] != '&') {
      size_t amp = std::min(raw.find('&', i), raw.size());
      std::string_view run = std::string_view(raw).substr(i, amp - i);
      if (utf8 && !utf8File) {
        bytes += text::fromCp1251(run);
      } else {
        bytes += run;
      }
      i = amp;
      continue;
    }
    char32_t c = 0;
    size_t length = 0;
    if (!readReference(raw, i, c, length)) return false;
    i += length;
    if (utf8) {
      text::appendUtf8(bytes, c);
      continue;
    }
    int b = text::cp1251ByteOf(c);
    if (b >= 0) {
      bytes += static_cast<char>(b);
    } else {
      bytes = text::fromCp1251(bytes);
      utf8 = true;
      text::appendUtf8(bytes, c);
    }
  }
  out = utf8 ? db::Value::bytes(std::move(bytes), db::Encoding::Utf8)
             : db::Value::bytes(std::move(bytes), db::Encoding::Cp1251);
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

}  // namespace

bool parseInteger(std::string_view s, std::int64_t& v) {
  s = trimmed(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

namespace {

bool parseReal(std::string_view s, double& d) {
  s = trimmed(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// An exact decimal "-123.45" as unscaled integer and scale (-2); false when it is not one
// or has more digits than a 64-bit integer holds.
bool parseExact(std::string_view s, std::int64_t& unscaled, int& scale) {
  s = trimmed(s);
  bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  std::int64_t v = 0;
  int fraction = -1;
  bool digits = false;
  for (char c : s) {
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (v > (INT64_MAX - 9) / 10) return false;
    v = v * 10 + (c - '0');
    digits = true;
    if (fraction >= 0) ++fraction;
  }
  if (!digits || fraction > 18) return false;
  unscaled = negative ? -v : v;
  scale = fraction > 0 ? -fraction : 0;
  return true;
}

int digitsAt(std::string_view s, size_t at, size_t n) {
  if (at + n > s.size()) return -1;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

bool parseDate(std::string_view s, int& y, int& m, int& d) {
  if (s.size() != 8) return false;
  y = digitsAt(s, 0, 4);
  m = digitsAt(s, 4, 2);
  d = digitsAt(s, 6, 2);
  return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= DateTime::daysInMonth(y, m);
}

// hh:nn:ss followed by up to four fraction digits (milliseconds when three).
bool parseTime(std::string_view s, int& h, int& mi, int& sec, int& ticks) {
  if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
  h = digitsAt(s, 0, 2);
  mi = digitsAt(s, 3, 2);
  sec = digitsAt(s, 6, 2);
  std::string_view f = s.substr(8);
  if (!f.empty() && f[0] == '.') f.remove_prefix(1);
  if (f.size() > 4) return false;
  int frac = f.empty() ? 0 : digitsAt(f, 0, f.size());
  if (frac < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59) return false;
  for (size_t n = f.size(); n < 4; ++n)
    frac *= 10;
  ticks = frac;
  return true;
}

std::string utf16leToUtf8(std::string_view b) {
  std::u16string units;
  units.reserve(b.size() / 2);
  for (size_t i = 0; i + 1 < b.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                          (static_cast<unsigned char>(b[i + 1]) << 8)));
  return text::fromUtf16(units);
}

}  // namespace

void mismatch(std::string reason, long long line) {
  throw Mismatch{std::move(reason), line};
}

std::optional<db::Value> fieldValue(const DataPacketField& f, std::string raw, bool utf8File,
                                    bool memosAsText) {
  std::optional<db::Value> bad;
  db::Value text;
  if (!normalize(raw, utf8File) || !decodeText(std::move(raw), utf8File, text)) return bad;
  const std::string& s = text.raw();
  switch (f.kind) {
    case Kind::Integer: {
      std::int64_t v;
      if (parseInteger(s, v)) return db::Value::integer(v);
      return bad;
    }
    case Kind::Real: {
      double d = 0;
      if (parseReal(s, d)) return db::Value::real(d);
      return bad;
    }
    case Kind::Exact: {
      std::int64_t unscaled;
      int scale;
      if (parseExact(s, unscaled, scale)) return db::Value::integer(unscaled, scale);
      // A double-backed column's double, written with more digits than an integer holds.
      double d = 0;
      if (parseReal(s, d)) return db::Value::real(d);
      return bad;
    }
    case Kind::Date: {
      int y, m, d;
      if (parseDate(trimmed(s), y, m, d)) return db::Value::date(DateTime::fromCivil(y, m, d));
      return bad;
    }
    case Kind::Time: {
      int hh, mi, sec, ticks;
      if (parseTime(trimmed(s), hh, mi, sec, ticks))
        return db::Value::time(DateTime::fromCivil(1899, 12, 30, hh, mi, sec, ticks));
      return bad;
    }
    case Kind::DateTime: {
      std::string_view t = trimmed(s);
      int y, m, d, hh = 0, mi = 0, sec = 0, ticks = 0;
      if (t.size() >= 8 && parseDate(t.substr(0, 8), y, m, d) &&
          (t.size() == 8 ||
           ((t[8] == 'T' || t[8] == ' ') && parseTime(t.substr(9), hh, mi, sec, ticks))))
        return db::Value::timestamp(DateTime::fromCivil(y, m, d, hh, mi, sec, ticks));
      return bad;
    }
    case Kind::Boolean: {
      std::string_view t = trimmed(s);
      if (text::sameText(t, "TRUE") || t == "1") return db::Value::boolean(true);
      if (text::sameText(t, "FALSE") || t == "0") return db::Value::boolean(false);
      return bad;
    }
    case Kind::TextBlob:
    case Kind::WideTextBlob:
    case Kind::BinaryBlob: {
      if (memosAsText && f.kind != Kind::BinaryBlob)
        return db::Value::blob(text.raw(), text.encoding());
      auto bytes = base64::decode(s);
      if (!bytes) return bad;
      if (f.kind == Kind::TextBlob) return db::Value::blob(std::move(*bytes), db::Encoding::Cp1251);
      if (f.kind == Kind::WideTextBlob)
        return db::Value::blob(utf16leToUtf8(*bytes), db::Encoding::Utf8);
      return db::Value::blob(std::move(*bytes), db::Encoding::Binary);
    }
    case Kind::String:
      return text;
  }
  return bad;
}

}  // namespace klonar::generation::packet
