#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/ConnectionParams.h"
#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar {
class Error;
}

namespace klonar::generation::wire {

// What travels between a copy and the reader process (ReaderProcess, SourceReader) on the
// stream socket of one session: frames of a type byte, a 32-bit length and the payload, in
// the machine's own byte order (both ends are the same build on the same machine).
//
//   copy -> reader   Connect (the connection's parameters), Query (a statement text),
//                    Cancel (the rest of the running query is not wanted)
//   reader -> copy   Attached, Failure (an error: of the attachment, of the query before
//                    its first row, or of a later row), Description (the columns and
//                    whether there is a first row), Rows (a batch of rows), End
//
// Every query is answered by Failure, or by Description, Rows... and End (or a Failure in
// their place); a Cancel only shortens the rows before End.
enum class Frame : char {
  Connect = 'C',
  Query = 'Q',
  Cancel = 'X',
  Attached = 'A',
  Failure = 'F',
  Description = 'D',
  Rows = 'R',
  End = 'E',
};

// The payload of a frame being built.
class Out {
 public:
  void u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void u32(std::uint32_t v) { raw(&v, sizeof v); }
  void i64(std::int64_t v) { raw(&v, sizeof v); }
  void f64(double v) { raw(&v, sizeof v); }
  void str(std::string_view s);
  void value(const db::Value& v);
  void column(const db::ColumnInfo& c);
  void params(const db::ConnectionParams& p);
  // The error with what makes it what it is (a DatabaseError's codes and fault).
  void error(const Error& e);

  std::string& bytes() { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  void raw(const void* p, size_t n) { bytes_.append(static_cast<const char*>(p), n); }
  std::string bytes_;
};

// Reads a payload; a payload cut short throws Error.
class In {
 public:
  In(const char* p, size_t n) : p_(p), end_(p + n) {}
  explicit In(const std::string& s) : In(s.data(), s.size()) {}

  std::uint8_t u8();
  std::uint32_t u32();
  std::int64_t i64();
  double f64();
  std::string str();
  // Into a value that may hold anything before (its text's storage is reused).
  void value(db::Value& into);
  db::ColumnInfo column();
  db::ConnectionParams params();
  // The error as it was sent (a DatabaseError stays one).
  std::shared_ptr<const Error> error();
  bool atEnd() const { return p_ == end_; }

 private:
  void raw(void* out, size_t n);
  const char* p_;
  const char* end_;
};

// Writes one frame whole; false when the other end is gone (no SIGPIPE is raised).
bool send(int fd, Frame type, std::string_view payload);

// Reads the frames of a socket through a buffer of its own.
class FrameReader {
 public:
  explicit FrameReader(int fd) : fd_(fd) {}
  // The next frame; false when the other end closed (or a frame was cut off by its end).
  bool read(Frame& type, std::string& payload);
  // Whether a frame is waiting, without blocking.
  bool pending();

 private:
  bool fill(size_t need);
  int fd_;
  std::string buffer_;
  size_t start_ = 0;
};

}  // namespace klonar::generation::wire
