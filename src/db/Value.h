#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/DateTime.h"

namespace klonar::db {

// How the bytes of a text value are encoded. Every single-byte character set of a
// connection (NONE, WIN1251...) counts as Cp1251, the program's code page; Binary bytes
// (OCTETS, binary blobs) are never decoded as text.
enum class Encoding { Utf8, Cp1251, Binary };

// One value of a column, parameter or dataset field. Text and blob values keep the bytes
// as they came (the connection's bytes) together with their encoding, so that data copied
// between databases passes unchanged; text() gives them as UTF-8.
class Value {
 public:
  enum class Kind { Null, Integer, Float, Text, Date, Time, Timestamp, Boolean, Blob };

  Value() = default;
  static Value null() { return Value(); }
  // An exact number: unscaled * 10^scale (scale <= 0), as NUMERIC and DECIMAL hold it.
  static Value integer(std::int64_t v, int scale = 0);
  static Value real(double v);
  // Text given as UTF-8.
  static Value text(std::string_view utf8);
  // Text bytes in the given encoding.
  static Value bytes(std::string bytes, Encoding enc);
  static Value date(DateTime d);
  static Value time(DateTime t);
  static Value timestamp(DateTime t);
  static Value boolean(bool b);
  // Blob contents; a text blob carries the encoding of its bytes, a binary one Binary.
  static Value blob(std::string bytes, Encoding enc);

  // Makes the value a text (or blob, with blob) of these bytes, reusing its storage: for
  // values filled row after row.
  void assignBytes(std::string_view bytes, Encoding enc, bool blob = false) {
    kind_ = blob ? Kind::Blob : Kind::Text;
    enc_ = enc;
    scale_ = 0;
    bytes_.assign(bytes.data(), bytes.size());
  }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  int scale() const { return scale_; }
  Encoding encoding() const { return enc_; }

  // The raw bytes of a text or blob value.
  const std::string& raw() const { return bytes_; }
  // The value as text in the program's formats: UTF-8; "dd.mm.yyyy" dates (a time after a
  // blank unless midnight); "." as decimal separator; booleans "True"/"False"; empty for
  // null. Binary bytes are shown as if they were Windows-1251 text.
  std::string text() const;
  // The bytes of the value as text in the given encoding (text and blobs transcoded only
  // between Utf8 and the single-byte forms; numbers and dates as in text()).
  std::string textIn(Encoding enc) const;

  // Conversions; a value that cannot be converted throws Error (kind ConvertError).
  std::int64_t toInt() const;
  double toDouble() const;
  bool toBool() const;
  DateTime toDateTime() const;
  // The exact number as unscaled integer at the given scale (rounded half away from zero).
  std::int64_t toScaled(int scale) const;

  // Exchanges the two values member by member (their text storage included): cheaper
  // than the three moves of std::swap, for rows whose values are swapped row after row.
  friend void swap(Value& a, Value& b) noexcept {
    std::swap(a.kind_, b.kind_);
    std::swap(a.enc_, b.enc_);
    std::swap(a.scale_, b.scale_);
    std::swap(a.int_, b.int_);
    std::swap(a.real_, b.real_);
    std::swap(a.dt_, b.dt_);
    a.bytes_.swap(b.bytes_);
  }

  // Same kind and same content (integers compared by numeric value).
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  Kind kind_ = Kind::Null;
  Encoding enc_ = Encoding::Utf8;
  int scale_ = 0;
  std::int64_t int_ = 0;
  double real_ = 0;
  DateTime dt_;
  std::string bytes_;
};

// Text of a double with up to 15 significant digits, no exponent for ordinary magnitudes,
// "." as the decimal separator.
std::string formatDouble(double v);
// Text of unscaled * 10^scale with trailing fraction zeros removed.
std::string formatScaled(std::int64_t unscaled, int scale);
// Converts text between the byte encodings (Binary passes unchanged).
std::string transcode(std::string_view bytes, Encoding from, Encoding to);

}  // namespace klonar::db
