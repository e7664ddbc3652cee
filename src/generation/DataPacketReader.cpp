#include "generation/DataPacketReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <istream>

#include "base/Error.h"
#include "base/Text.h"
#include "generation/Base64.h"

namespace klonar::generation {

namespace {

using Kind = DataPacketField::Kind;

// What the scanner reports; the reader turns it into the file's error.
struct ScanError {
  std::string what;
};

using text::appendUtf8;

// The Windows-1251 byte of a code point, or -1 when it has none.
int cp1251Byte(char32_t c) {
  return text::cp1251ByteOf(c);
}

// The entity or character reference at raw[i] ("&"...";"): its code point and length.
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
    bool hex = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hex ? 2 : 1);
    unsigned long v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
        v > 0x10FFFF)
      return false;
    c = static_cast<char32_t>(v);
  } else {
    return false;
  }
  return true;
}

// Attribute text as a value: Windows-1251 bytes, or UTF-8 when the file is UTF-8 or a
// reference names a character Windows-1251 lacks. False for a malformed reference.
bool decodeText(std::string_view raw, bool utf8File, db::Value& out) {
  if (raw.find('&') == std::string_view::npos) {
    out =
        utf8File ? db::Value::text(raw) : db::Value::bytes(std::string(raw), db::Encoding::Cp1251);
    return true;
  }
  std::string bytes;
  bool utf8 = utf8File;
  bytes.reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] != '&') {
      if (utf8 && !utf8File) {
        bytes += text::fromCp1251(raw.substr(i, 1));
      } else {
        bytes += raw[i];
      }
      ++i;
      continue;
    }
    char32_t c = 0;
    size_t length = 0;
    if (!readReference(raw, i, c, length)) return false;
    i += length;
    if (utf8) {
      appendUtf8(bytes, c);
      continue;
    }
    int b = cp1251Byte(c);
    if (b >= 0) {
      bytes += static_cast<char>(b);
    } else {
      bytes = text::fromCp1251(bytes);
      utf8 = true;
      appendUtf8(bytes, c);
    }
  }
  out = utf8 ? db::Value::text(bytes) : db::Value::bytes(std::move(bytes), db::Encoding::Cp1251);
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

bool parseInteger(std::string_view s, std::int64_t& v) {
  s = trimmed(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// An exact decimal "-123.45" as unscaled integer and scale (-2).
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
  if (!digits) return false;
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

// --- the scanner -------------------------------------------------------------------------

struct DataPacketReader::Tag {
  enum class Type { Start, End, Empty, Declaration };
  struct Attribute {
    std::string name;
    std::string value;  // raw (still escaped); only the first bytes when not whole
    bool whole = true;  // false: longer than its limit, the rest passed over
  };
  Type type = Type::Start;
  std::string name;
  // The first `count` entries are valid.
  std::vector<Attribute> attributes;
  size_t count = 0;

  const Attribute* attribute(std::string_view n) const {
    for (size_t i = 0; i < count; ++i)
      if (text::sameText(attributes[i].name, n)) return &attributes[i];
    return nullptr;
  }
};

// Splits the input into tags, skipping text, comments and document type declarations.
// Reads the input in blocks; only the current tag is kept, and of each attribute value no
// more than the limit that `limit` gives for it (tag name, attribute name).
class DataPacketReader::Scanner {
 public:
  using Limit = std::function<size_t(const std::string&, const std::string&)>;
  Scanner(std::unique_ptr<std::istream> in, Limit limit)
      : in_(std::move(in)), limit_(std::move(limit)) {}

  // The next tag; false at the end of the input between tags.
  bool nextTag(Tag& tag) {
    for (;;) {
      if (!skipTo('<')) return false;
      ++pos_;
      int c = peek();
      if (c == '?') {
        ++pos_;
        readTag(tag, Tag::Type::Declaration);
        return true;
      }
      if (c == '!') {
        ++pos_;
        bool comment = need() == '-';
        if (comment) {
          ++pos_;
          comment = need() == '-';
        }
        skipPast(comment ? "-->" : ">");
        continue;
      }
      if (c == '/') {
        ++pos_;
        readName(tag.name);
        tag.type = Tag::Type::End;
        tag.count = 0;
        skipPast(">");
        return true;
      }
      readTag(tag, Tag::Type::Start);
      return true;
    }
  }

 private:
  bool fill() {
    if (pos_ < buffer_.size()) return true;
    buffer_.resize(kBlock);
    in_->read(buffer_.data(), kBlock);
    buffer_.resize(static_cast<size_t>(in_->gcount()));
    pos_ = 0;
    if (in_->bad()) throw ScanError{"ошибка чтения"};
    return !buffer_.empty();
  }
  int peek() { return fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1; }
  int need() {
    int c = peek();
    if (c < 0) throw ScanError{"файл обрывается"};
    return c;
  }
  bool skipTo(char c) {
    while (fill()) {
      const char* p =
          static_cast<const char*>(std::memchr(buffer_.data() + pos_, c, buffer_.size() - pos_));
      if (p) {
        pos_ = static_cast<size_t>(p - buffer_.data());
        return true;
      }
      pos_ = buffer_.size();
    }
    return false;
  }
  // Skips past the first occurrence of `end` (a short marker).
  void skipPast(std::string_view end) {
    std::string last;
    while (last.size() < end.size() || last.compare(last.size() - end.size(), end.size(), end)) {
      last += static_cast<char>(need());
      ++pos_;
      if (last.size() > 16) last.erase(0, last.size() - end.size());
    }
  }
  static bool isSpace(int c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
  void skipSpace() {
    while (isSpace(need()))
      ++pos_;
  }
  void readName(std::string& name) {
    name.clear();
    for (;;) {
      int c = need();
      if (isSpace(c) || c == '=' || c == '>' || c == '/' || c == '?') break;
      if (name.size() >= kMaxName) throw ScanError{"слишком длинное имя"};
      name += static_cast<char>(c);
      ++pos_;
    }
  }
  // Makes room for `needed` bytes: half as much again, never more than `limit`. An
  // exact reservation, so that a long value takes no more than its limit.
  static void grow(std::string& value, size_t needed, size_t limit) {
    std::string grown;
    grown.reserve(std::min(limit, std::max(value.capacity() + value.capacity() / 2, needed)));
    grown.append(value);
    value.swap(grown);
  }
  // Reads a quoted value, keeping at most `limit` bytes of it; false when it was longer.
  bool readValue(std::string& value, size_t limit) {
    int quote = need();
    if (quote != '"' && quote != '\'') throw ScanError{"ожидалась кавычка"};
    ++pos_;
    value.clear();
    bool whole = true;
    for (;;) {
      if (!fill()) throw ScanError{"файл обрывается"};
      const char* start = buffer_.data() + pos_;
      size_t available = buffer_.size() - pos_;
      const char* p = static_cast<const char*>(std::memchr(start, quote, available));
      size_t n = p ? static_cast<size_t>(p - start) : available;
      if (whole && value.size() + n > limit) {
        whole = false;
        value.clear();
        value.shrink_to_fit();
      } else if (whole) {
        if (value.size() + n > value.capacity()) grow(value, value.size() + n, limit);
        value.append(start, n);
      }
      pos_ += p ? n + 1 : n;
      if (p) return whole;
    }
  }
  void readTag(Tag& tag, Tag::Type type) {
    readName(tag.name);
    tag.count = 0;
    for (;;) {
      skipSpace();
      int c = need();
      if (c == '>') {
        ++pos_;
        tag.type = type;
        return;
      }
      if (c == '/' || c == '?') {
        ++pos_;
        if (need() != '>') throw ScanError{"неверный тег " + tag.name};
        ++pos_;
        tag.type = type == Tag::Type::Declaration ? type : Tag::Type::Empty;
        return;
      }
      if (tag.count == tag.attributes.size()) tag.attributes.emplace_back();
      Tag::Attribute& a = tag.attributes[tag.count];
      readName(a.name);
      if (a.name.empty()) throw ScanError{"неверный тег " + tag.name};
      skipSpace();
      if (need() != '=') throw ScanError{"неверный атрибут " + a.name};
      ++pos_;
      skipSpace();
      a.whole = readValue(a.value, limit_(tag.name, a.name));
      ++tag.count;
    }
  }

  static constexpr size_t kBlock = 1 << 16;
  static constexpr size_t kMaxName = 1 << 12;
  std::unique_ptr<std::istream> in_;
  Limit limit_;
  std::string buffer_;
  size_t pos_ = 0;
};

// --- the reader --------------------------------------------------------------------------

namespace {

// Attributes outside the rows (field descriptions, the change log) are never longer.
constexpr size_t kMetadataLimit = size_t(64) << 20;
// Nor the text of a number, a date or a Boolean.
constexpr size_t kScalarLimit = 1024;
// A character takes at most ten bytes in the file ("&#1114111;").
constexpr size_t kBytesPerCharacter = 10;

// The file's bytes of a blob of that many bytes: base64, four for three, with room for
// line breaks.
constexpr size_t base64Bytes(size_t bytes) {
  return (bytes / 3 + 1) * 4 + bytes / 16 + 64;
}
// No attribute of a row takes more than a blob of the greatest size.
constexpr size_t kRowValueLimit = base64Bytes(DataPacketReader::kBlobLimit);

bool isBlob(Kind k) {
  return k == Kind::TextBlob || k == Kind::WideTextBlob || k == Kind::BinaryBlob;
}

}  // namespace

DataPacketReader::DataPacketReader(const std::filesystem::path& file, std::string name)
    : name_(std::move(name)) {
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) throw Error(ErrorKind::File, "Не удаётся открыть файл обновления " + name_);
  scanner_ = std::make_unique<Scanner>(
      std::move(in), [this](const std::string& t, const std::string& a) { return rawLimit(t, a); });
  readMetadata();
}

DataPacketReader::DataPacketReader(std::unique_ptr<std::istream> in, std::string name)
    : name_(std::move(name)),
      scanner_(std::make_unique<Scanner>(
          std::move(in),
          [this](const std::string& t, const std::string& a) { return rawLimit(t, a); })) {
  readMetadata();
}

DataPacketReader::~DataPacketReader() = default;

void DataPacketReader::corrupt(const std::string& what) const {
  throw Error(ErrorKind::File, "Файл обновления " + name_ + " повреждён: " + what);
}

std::string DataPacketReader::decodeName(std::string_view raw) const {
  db::Value v;
  if (!decodeText(raw, utf8_, v)) corrupt("неверное имя поля " + std::string(raw));
  return v.text();
}

size_t DataPacketReader::valueLimit(const DataPacketField& f) const {
  if (isBlob(f.kind) && !(f.kind == Kind::BinaryBlob && f.width > 0)) return kBlobLimit;
  return f.width > 0 ? static_cast<size_t>(f.width) : kBlobLimit;
}

size_t DataPacketReader::rawLimit(const std::string& tag, const std::string& attribute) {
  if (tag != "ROW") return kMetadataLimit;
  int i = fieldOfAttribute(attribute);
  if (i < 0) return kScalarLimit;
  const DataPacketField& f = fields_[static_cast<size_t>(i)];
  if (f.kind != Kind::String && !isBlob(f.kind)) return kScalarLimit;
  size_t limit = valueLimit(f);
  if (isBlob(f.kind)) return std::min(base64Bytes(limit), kRowValueLimit);
  return std::min(limit, kRowValueLimit / kBytesPerCharacter) * kBytesPerCharacter + 64;
}

void DataPacketReader::readMetadata() {
  Tag tag;
  try {
    // The declaration, then the packet's root.
    bool root = false;
    while (!root && scanner_->nextTag(tag)) {
      if (tag.type == Tag::Type::Declaration) {
        const Tag::Attribute* enc = tag.attribute("encoding");
        utf8_ = enc && (text::sameText(enc->value, "UTF-8") || text::sameText(enc->value, "UTF8"));
        continue;
      }
      if (tag.name != "DATAPACKET" || tag.type != Tag::Type::Start)
        corrupt("это не пакет данных (" + tag.name + ")");
      root = true;
    }
    if (!root) corrupt("это не пакет данных");
    // METADATA with its FIELDS and PARAMS, then ROWDATA.
    bool inFields = false;
    int skipDepth = 0;
    while (scanner_->nextTag(tag)) {
      for (size_t i = 0; i < tag.count; ++i)
        if (!tag.attributes[i].whole) corrupt("слишком длинный атрибут " + tag.attributes[i].name);
      if (skipDepth > 0) {
        if (tag.type == Tag::Type::Start) ++skipDepth;
        if (tag.type == Tag::Type::End) --skipDepth;
        continue;
      }
      if (tag.name == "FIELDS") {
        inFields = tag.type == Tag::Type::Start;
      } else if (tag.name == "FIELD" && inFields) {
        readField(tag);
        if (tag.type == Tag::Type::Start) skipDepth = 1;
      } else if (tag.name == "PARAMS" && !inFields) {
        if (const Tag::Attribute* log = tag.attribute("CHANGE_LOG")) readChangeLog(log->value);
        if (tag.type == Tag::Type::Start) skipDepth = 1;
      } else if (tag.name == "ROWDATA") {
        row_.assign(fields_.size(), db::Value());
        if (tag.type == Tag::Type::Empty) finished_ = true;
        if (tag.type != Tag::Type::End) return;
      } else if (tag.name == "DATAPACKET" && tag.type == Tag::Type::End) {
        finished_ = true;
        row_.assign(fields_.size(), db::Value());
        return;
      } else if (tag.type == Tag::Type::Start && tag.name != "METADATA") {
        skipDepth = 1;
      }
    }
    corrupt("файл обрывается");
  } catch (const ScanError& e) {
    corrupt(e.what);
  }
}

void DataPacketReader::readField(const Tag& tag) {
  DataPacketField f;
  for (size_t i = 0; i < tag.count; ++i) {
    const std::string& name = tag.attributes[i].name;
    const std::string& raw = tag.attributes[i].value;
    if (text::sameText(name, "attrname"))
      f.name = decodeName(raw);
    else if (text::sameText(name, "fieldtype"))
      f.fieldType = raw;
    else if (text::sameText(name, "SUBTYPE"))
      f.subType = raw;
    else if (text::sameText(name, "WIDTH"))
      f.width = static_cast<int>(std::clamp<long long>(text::toIntDef(raw, 0), 0, INT32_MAX));
    else if (text::sameText(name, "DECIMALS"))
      f.decimals = static_cast<int>(text::toIntDef(raw, 0));
    else if (text::sameText(name, "required"))
      f.required = text::sameText(raw, "true");
  }
  if (f.name.empty()) corrupt("поле без имени");
  f.kind = DataPacketField::kindOf(f.fieldType, f.subType);
  fields_.push_back(std::move(f));
}

void DataPacketReader::readChangeLog(const std::string& log) {
  std::vector<long long> numbers;
  for (const std::string& part : text::split(text::replaceAll(log, "\t", " "), ' ')) {
    std::string n = text::trim(part);
    long long v = 0;
    if (n.empty()) continue;
    if (!text::parseInt(n, v) || v < 0) corrupt("неверный журнал изменений");
    numbers.push_back(v);
  }
  if (numbers.size() % 3) corrupt("неверный журнал изменений");
  hasChangeLog_ = true;
  // Each entry: the row, the row it is a version of (0 for none), the kind of change.
  for (size_t i = 0; i < numbers.size(); i += 3) {
    long long row = numbers[i], original = numbers[i + 1], kind = numbers[i + 2];
    if ((kind & 8) && original > 0 && original != row) dropped_.insert(original);
    if (kind & 2) {
      dropped_.insert(row);
      if (original > 0) dropped_.insert(original);
    }
  }
}

void DataPacketReader::takeRow(std::vector<db::Value>& values, std::optional<Error>& refusal) {
  values.resize(row_.size());
  row_.swap(values);
  refusal = std::move(refusal_);
  refusal_.reset();
}

int DataPacketReader::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (text::sameText(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int DataPacketReader::fieldOfAttribute(const std::string& rawName) {
  auto it = byRawName_.find(rawName);
  if (it != byRawName_.end()) return it->second;
  std::string name = decodeName(rawName);
  int index = -1;
  for (size_t k = 0; k < fields_.size() && index < 0; ++k)
    if (fields_[k].name == name) index = static_cast<int>(k);
  byRawName_.emplace(rawName, index);
  return index;
}

bool DataPacketReader::next() {
  if (finished_) return false;
  Tag tag;
  try {
    int depth = 0;  // inside a ROW with content (nested packets are skipped)
    bool current = false;
    while (scanner_->nextTag(tag)) {
      if (depth > 0) {
        if (tag.type == Tag::Type::Start) ++depth;
        if (tag.type == Tag::Type::End) --depth;
        if (depth == 0 && current) return true;
        continue;
      }
      if (tag.name == "ROW" && tag.type != Tag::Type::End) {
        current = readRow(tag);
        if (tag.type == Tag::Type::Empty) {
          if (current) return true;
          continue;
        }
        depth = 1;
      } else if (tag.name == "ROWDATA" && tag.type == Tag::Type::End) {
        // Only the root's closing tag may follow.
        while (scanner_->nextTag(tag)) {
          if (tag.name == "DATAPACKET" && tag.type == Tag::Type::End) {
            finished_ = true;
            row_.assign(fields_.size(), db::Value());
            refusal_.reset();
            return false;
          }
        }
        corrupt("файл обрывается");
      } else if (tag.type == Tag::Type::Start) {
        current = false;
        depth = 1;
      }
    }
    corrupt("файл обрывается");
  } catch (const ScanError& e) {
    corrupt(e.what);
  }
}

void DataPacketReader::refuse(const DataPacketField& f, size_t limit) {
  if (refusal_) return;
  bool characters = f.kind == Kind::String;
  refusal_.emplace(ErrorKind::File,
                   "Значение поля " + f.name + " в записи " + std::to_string(rowNumber_) +
                       " длиннее " + std::to_string(limit) + (characters ? " символов" : " байт"));
}

bool DataPacketReader::readRow(const Tag& tag) {
  ++rowNumber_;
  for (db::Value& v : row_)
    v = db::Value();
  refusal_.reset();
  long long rowState = 0;
  for (size_t i = 0; i < tag.count; ++i) {
    const Tag::Attribute& a = tag.attributes[i];
    int index = fieldOfAttribute(a.name);
    if (index < 0) {
      if (text::sameText(a.name, "RowState")) rowState = text::toIntDef(text::trim(a.value), 0);
      continue;  // other attributes of no field
    }
    const DataPacketField& f = fields_[static_cast<size_t>(index)];
    if (!a.whole) {
      if (f.kind != Kind::String && !isBlob(f.kind))
        corrupt("значение поля " + f.name + " в записи " + std::to_string(rowNumber_));
      refuse(f, valueLimit(f));
      continue;
    }
    db::Value v = parseValue(f, a.value);
    size_t limit = valueLimit(f);
    size_t length = f.kind == Kind::String && v.encoding() == db::Encoding::Utf8
                        ? text::length(v.raw())
                        : v.raw().size();
    if ((f.kind == Kind::String || isBlob(f.kind)) && length > limit) {
      refuse(f, limit);
      continue;
    }
    row_[static_cast<size_t>(index)] = std::move(v);
  }
  if (hasChangeLog_) return dropped_.count(rowNumber_) == 0;
  return (rowState & (1 | 2)) == 0;
}

db::Value DataPacketReader::parseValue(const DataPacketField& f, std::string_view raw) const {
  auto bad = [&]() -> db::Value {
    corrupt("значение поля " + f.name + " в записи " + std::to_string(rowNumber_));
  };
  switch (f.kind) {
    case Kind::Integer: {
      std::int64_t v;
      return parseInteger(raw, v) ? db::Value::integer(v) : bad();
    }
    case Kind::Real: {
      std::string_view s = trimmed(raw);
      double d = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), d);
      return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() ? db::Value::real(d)
                                                                               : bad();
    }
    case Kind::Exact: {
      std::int64_t unscaled;
      int scale;
      return parseExact(raw, unscaled, scale) ? db::Value::integer(unscaled, scale) : bad();
    }
    case Kind::Date: {
      int y, m, d;
      if (parseDate(trimmed(raw), y, m, d)) return db::Value::date(DateTime::fromCivil(y, m, d));
      return bad();
    }
    case Kind::Time: {
      int h, mi, s, ticks;
      if (parseTime(trimmed(raw), h, mi, s, ticks))
        return db::Value::time(DateTime::fromCivil(1899, 12, 30, h, mi, s, ticks));
      return bad();
    }
    case Kind::DateTime: {
      std::string_view s = trimmed(raw);
      int y, m, d, h = 0, mi = 0, sec = 0, ticks = 0;
      if (s.size() >= 8 && parseDate(s.substr(0, 8), y, m, d) &&
          (s.size() == 8 ||
           ((s[8] == 'T' || s[8] == ' ') && parseTime(s.substr(9), h, mi, sec, ticks))))
        return db::Value::timestamp(DateTime::fromCivil(y, m, d, h, mi, sec, ticks));
      return bad();
    }
    case Kind::Boolean: {
      std::string_view s = trimmed(raw);
      if (text::sameText(s, "TRUE") || s == "1") return db::Value::boolean(true);
      if (text::sameText(s, "FALSE") || s == "0") return db::Value::boolean(false);
      return bad();
    }
    case Kind::TextBlob:
    case Kind::WideTextBlob:
    case Kind::BinaryBlob: {
      auto bytes = base64::decode(raw);
      if (!bytes && f.kind != Kind::BinaryBlob) {
        // A memo some writers put as the text itself.
        db::Value v;
        if (!decodeText(raw, utf8_, v)) return bad();
        return db::Value::blob(v.raw(), v.encoding());
      }
      if (!bytes) return bad();
      if (f.kind == Kind::TextBlob) return db::Value::blob(std::move(*bytes), db::Encoding::Cp1251);
      if (f.kind == Kind::WideTextBlob)
        return db::Value::blob(utf16leToUtf8(*bytes), db::Encoding::Utf8);
      return db::Value::blob(std::move(*bytes), db::Encoding::Binary);
    }
    case Kind::String: {
      db::Value v;
      return decodeText(raw, utf8_, v) ? v : bad();
    }
  }
  return bad();
}

}  // namespace klonar::generation
