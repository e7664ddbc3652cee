#include "generation/SourceReader.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "base/Error.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "generation/RowWire.h"

namespace klonar::generation {
namespace {

using wire::Frame;

// A batch of rows ends at this many rows or bytes.
constexpr size_t kBatchRows = 256;
constexpr size_t kBatchBytes = size_t{256} << 10;

class Session {
 public:
  explicit Session(int fd) : fd_(fd), frames_(fd) {}

  void run() {
    Frame type;
    std::string payload;
    while (frames_.read(type, payload)) {
      if (type == Frame::Connect) {
        if (!connect(payload)) return;
      } else if (type == Frame::Query) {
        if (!query(payload)) return;
      }
      // A Cancel that came after its query ended asks for nothing.
    }
  }

 private:
  bool fail(const Error& e) {
    out_.clear();
    out_.error(e);
    return wire::send(fd_, Frame::Failure, out_.bytes());
  }

  bool connect(const std::string& payload) {
    wire::In in(payload);
    connection_ = std::make_unique<db::Connection>(in.params());
    try {
      connection_->open();
    } catch (const Error& e) {
      return fail(e);
    }
    return wire::send(fd_, Frame::Attached, {});
  }

  // Answers one query; false when the copy is gone.
  bool query(const std::string& payload) {
    wire::In in(payload);
    std::string sql = in.str();
    if (!connection_) return fail(Error(ErrorKind::General, "Reader session is not attached"));
    db::Transaction t(*connection_, db::Transaction::Access::ReadOnly);
    db::Statement st(*connection_, t);
    bool hasRow = false;
    try {
      st.prepare(sql, db::ParamStyle::Unscanned);
      st.execute();
      hasRow = st.fetch();
    } catch (const Error& e) {
      return fail(e);
    }
    out_.clear();
    out_.u32(static_cast<std::uint32_t>(st.columnCount()));
    for (const db::ColumnInfo& c : st.columns())
      out_.column(c);
    out_.u8(hasRow ? 1 : 0);
    if (!wire::send(fd_, Frame::Description, out_.bytes())) return false;
    while (hasRow) {
      out_.clear();
      out_.u32(0);
      std::uint32_t rows = 0;
      try {
        while (hasRow && rows < kBatchRows && out_.bytes().size() < kBatchBytes) {
          for (const db::Value& v : st.row())
            out_.value(v);
          ++rows;
          hasRow = st.fetch();
        }
      } catch (const Error& e) {
        // The rows read before go first, then the failure ends the query.
        if (rows > 0 && !sendRows(rows)) return false;
        return fail(e);
      }
      if (!sendRows(rows)) return false;
      if (hasRow && frames_.pending()) {
        Frame type;
        std::string ignored;
        if (!frames_.read(type, ignored)) return false;
        if (type == Frame::Cancel) break;
      }
    }
    st.close();
    return wire::send(fd_, Frame::End, {});
  }

  bool sendRows(std::uint32_t rows) {
    std::memcpy(out_.bytes().data(), &rows, sizeof rows);
    return wire::send(fd_, Frame::Rows, out_.bytes());
  }

  int fd_;
  wire::FrameReader frames_;
  wire::Out out_;
  std::unique_ptr<db::Connection> connection_;
};

}  // namespace

void SourceReader::serveSession(int fd) {
  try {
    Session(fd).run();
  } catch (const std::exception&) {
    // A session that cannot go on ends; its copy sees the end of the stream.
  }
  ::close(fd);
}

void SourceReader::serve(const std::vector<int>& sessions) {
  std::vector<std::thread> threads;
  for (size_t i = 1; i < sessions.size(); ++i)
    threads.emplace_back([fd = sessions[i]] { serveSession(fd); });
  if (!sessions.empty()) serveSession(sessions.front());
  for (std::thread& t : threads)
    t.join();
}

}  // namespace klonar::generation
