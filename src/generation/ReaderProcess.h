#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/ConnectionParams.h"
#include "generation/RowWire.h"
#include "generation/SourceRows.h"

namespace klonar::generation {

class ReaderProcess;

// One session of the reader process: the rows of one query at a time, read by the
// process's own attachment to the old database. A process that ended (killed, crashed)
// shows as a lost connection: a DatabaseError with the fault ConnectionLost that says how
// it ended.
class ReaderSession : public SourceRows {
 public:
  ReaderSession(ReaderProcess& process, int fd, db::Encoding encoding);
  ~ReaderSession() override;
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

  // Asks for the attachment (Connect); attached() waits for the answer and throws what
  // the attachment failed with.
  void connect(const db::ConnectionParams& params);
  void attached();

  bool open(const std::string& sql) override;
  const std::vector<db::ColumnInfo>& columns() const override { return columns_; }
  bool next(std::vector<db::Value>& into) override;
  void close() override;
  void abandon() override;
  db::Encoding encoding() const override { return encoding_; }
  // A query of the session is under way (its end not read yet).
  bool busy() const { return active_; }

 private:
  // Reads the next frame; throws the lost connection at the end of the stream.
  void read(wire::Frame& type);
  [[noreturn]] void lost();

  ReaderProcess& process_;
  int fd_;
  db::Encoding encoding_;
  wire::FrameReader frames_;
  std::string payload_;
  std::vector<db::ColumnInfo> columns_;
  bool active_ = false;  // a query's End (or Failure) is still to come
  bool dead_ = false;
  // The batch of rows being handed out.
  std::string batch_;
  std::unique_ptr<wire::In> rows_;
  std::uint32_t left_ = 0;
};

// The reader program (klonar-reader) run as a child process with sessions of its own, so
// that the old database is read by another process than the one that writes the new
// database: two processes do not slow each other down as two threads of one process on
// the embedded engine do. The child is its own process group (a terminal's Ctrl+C reaches
// the copy, which stops and ends the child), ends with this process whatever ends it, and
// is ended (and waited for) when the object goes.
//
// Through the embedded engine a database is open in one process only: the old database's
// connection of this process must be closed while the reader has it.
class ReaderProcess {
 public:
  // Starts the program with that many sessions, each attached to the database of the
  // parameters (a path as the client library takes it). Throws Error when the program
  // cannot be started or an attachment fails.
  ReaderProcess(const std::string& program, const db::ConnectionParams& params, int sessions);
  ~ReaderProcess();
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;

  int sessions() const { return static_cast<int>(sessions_.size()); }
  ReaderSession& session(int i) { return *sessions_.at(static_cast<size_t>(i)); }
  pid_t pid() const { return pid_; }

  // How the child ended, once a stream of it is closed: "завершился с кодом N",
  // "завершён сигналом N", or "перестал отвечать" for a child that runs on without it
  // (which is ended then).
  std::string howItEnded();

  // The reader program to run: klonar-reader beside the running program, else in
  // ../lib/klonar from its folder (as a package installs it); "" when there is none.
  static std::string program();

 private:
  void reap(bool wait);
  std::vector<std::unique_ptr<ReaderSession>> sessions_;
  pid_t pid_ = -1;
  std::mutex m_;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace klonar::generation
