#include "generation/RowWire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Error.h"
#include "db/DatabaseError.h"

namespace klonar::generation::wire {
namespace {

using Kind = db::Value::Kind;

constexpr size_t kHeader = 1 + sizeof(std::uint32_t);
// Read in pieces of at least this much.
constexpr size_t kReadPiece = size_t{256} << 10;

[[noreturn]] void cutShort() {
  throw Error(ErrorKind::General, "Reader frame cut short");
}

}  // namespace

void Out::str(std::string_view s) {
  u32(static_cast<std::uint32_t>(s.size()));
  bytes_.append(s.data(), s.size());
}

void Out::value(const db::Value& v) {
  u8(static_cast<std::uint8_t>(v.kind()));
  switch (v.kind()) {
    case Kind::Null:
      break;
    case Kind::Integer:
      u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(v.scale())));
      i64(v.toScaled(v.scale()));
      break;
    case Kind::Float:
      f64(v.toDouble());
      break;
    case Kind::Boolean:
      u8(v.toBool() ? 1 : 0);
      break;
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp: {
      DateTime d = v.toDateTime();
      i64(d.days());
      i64(d.ticks());
      break;
    }
    case Kind::Text:
    case Kind::Blob:
      u8(static_cast<std::uint8_t>(v.encoding()));
      str(v.raw());
      break;
  }
}

void Out::column(const db::ColumnInfo& c) {
  str(c.name);
  str(c.relation);
  str(c.origin);
  u8(static_cast<std::uint8_t>(c.type));
  i64(c.size);
  i64(c.scale);
  u8(c.required ? 1 : 0);
  u8(static_cast<std::uint8_t>(c.encoding));
  u8(c.doubleBacked ? 1 : 0);
}

void Out::params(const db::ConnectionParams& p) {
  str(p.database);
  str(p.user);
  str(p.password);
  str(p.role);
  i64(p.dialect);
  str(p.charset);
}

void Out::error(const Error& e) {
  const auto* d = dynamic_cast<const db::DatabaseError*>(&e);
  u8(d ? 1 : 0);
  str(e.kind());
  str(e.message());
  if (!d) return;
  i64(d->sqlCode());
  i64(d->gdsCode());
  u8(static_cast<std::uint8_t>(d->fault()));
}

void In::raw(void* out, size_t n) {
  if (static_cast<size_t>(end_ - p_) < n) cutShort();
  if (n > 0) std::memcpy(out, p_, n);
  p_ += n;
}

std::uint8_t In::u8() {
  std::uint8_t v;
  raw(&v, 1);
  return v;
}

std::uint32_t In::u32() {
  std::uint32_t v;
  raw(&v, sizeof v);
  return v;
}

std::int64_t In::i64() {
  std::int64_t v;
  raw(&v, sizeof v);
  return v;
}

double In::f64() {
  double v;
  raw(&v, sizeof v);
  return v;
}

std::string In::str() {
  std::uint32_t n = u32();
  if (static_cast<size_t>(end_ - p_) < n) cutShort();
  std::string s(p_, n);
  p_ += n;
  return s;
}

void In::value(db::Value& into) {
  auto kind = static_cast<Kind>(u8());
  switch (kind) {
    case Kind::Null:
      into = db::Value();
      return;
    case Kind::Integer: {
      int scale = static_cast<std::int8_t>(u8());
      into = db::Value::integer(i64(), scale);
      return;
    }
    case Kind::Float:
      into = db::Value::real(f64());
      return;
    case Kind::Boolean:
      into = db::Value::boolean(u8() != 0);
      return;
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp: {
      std::int64_t days = i64();
      DateTime d(days, i64());
      into = kind == Kind::Date   ? db::Value::date(d)
             : kind == Kind::Time ? db::Value::time(d)
                                  : db::Value::timestamp(d);
      return;
    }
    case Kind::Text:
    case Kind::Blob: {
      auto enc = static_cast<db::Encoding>(u8());
      std::uint32_t n = u32();
      if (static_cast<size_t>(end_ - p_) < n) cutShort();
      into.assignBytes(std::string_view(p_, n), enc, kind == Kind::Blob);
      p_ += n;
      return;
    }
  }
  cutShort();
}

db::ColumnInfo In::column() {
  db::ColumnInfo c;
  c.name = str();
  c.relation = str();
  c.origin = str();
  c.type = static_cast<db::FieldType>(u8());
  c.size = static_cast<int>(i64());
  c.scale = static_cast<int>(i64());
  c.required = u8() != 0;
  c.encoding = static_cast<db::Encoding>(u8());
  c.doubleBacked = u8() != 0;
  return c;
}

db::ConnectionParams In::params() {
  db::ConnectionParams p;
  p.database = str();
  p.user = str();
  p.password = str();
  p.role = str();
  p.dialect = static_cast<int>(i64());
  p.charset = str();
  return p;
}

std::shared_ptr<const Error> In::error() {
  bool database = u8() != 0;
  std::string kind = str();
  std::string message = str();
  if (!database) return std::make_shared<Error>(std::move(kind), std::move(message));
  long sqlCode = static_cast<long>(i64());
  long gdsCode = static_cast<long>(i64());
  auto fault = static_cast<db::DatabaseError::Fault>(u8());
  return std::make_shared<db::DatabaseError>(std::move(message), sqlCode, gdsCode, fault);
}

bool send(int fd, Frame type, std::string_view payload) {
  char header[kHeader];
  header[0] = static_cast<char>(type);
  auto n = static_cast<std::uint32_t>(payload.size());
  std::memcpy(header + 1, &n, sizeof n);
  auto all = [fd](const char* p, size_t left) {
    while (left > 0) {
      ssize_t w = ::send(fd, p, left, MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      p += w;
      left -= static_cast<size_t>(w);
    }
    return true;
  };
  // The header and a small payload go in one write.
  if (payload.size() <= 4096) {
    char small[kHeader + 4096];
    std::memcpy(small, header, kHeader);
    // An empty payload may have no data at all (a null pointer memcpy must not get).
    if (!payload.empty()) std::memcpy(small + kHeader, payload.data(), payload.size());
    return all(small, kHeader + payload.size());
  }
  return all(header, kHeader) && all(payload.data(), payload.size());
}

bool FrameReader::fill(size_t need) {
  while (buffer_.size() - start_ < need) {
    if (start_ > 0 && start_ == buffer_.size()) {
      buffer_.clear();
      start_ = 0;
    }
    size_t have = buffer_.size();
    size_t want = std::max(kReadPiece, need - (have - start_));
    buffer_.resize(have + want);
    ssize_t r;
    do {
      r = ::recv(fd_, buffer_.data() + have, want, 0);
    } while (r < 0 && errno == EINTR);
    buffer_.resize(have + (r > 0 ? static_cast<size_t>(r) : 0));
    if (r <= 0) return false;
  }
  return true;
}

bool FrameReader::read(Frame& type, std::string& payload) {
  if (!fill(kHeader)) return false;
  type = static_cast<Frame>(buffer_[start_]);
  std::uint32_t n;
  std::memcpy(&n, buffer_.data() + start_ + 1, sizeof n);
  if (!fill(kHeader + n)) return false;
  payload.assign(buffer_.data() + start_ + kHeader, n);
  start_ += kHeader + n;
  // What is left moves to the front once most of the buffer is consumed.
  if (start_ > kReadPiece && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return true;
}

bool FrameReader::pending() {
  if (buffer_.size() - start_ >= kHeader) return true;
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

}  // namespace klonar::generation::wire
