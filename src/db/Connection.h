#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "db/ConnectionParams.h"
#include "db/Value.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::db {

class Statement;
class Transaction;

// A connection to a Firebird database through the client library. A plain file path opens
// the database with the embedded engine; "host:path" (or "host/port:path") goes to a
// server. A path that starts with a drive letter is a file of the system's own path form
// and is mapped to its native place first.
//
// Transactions are read committed, record version, wait on locks. Statements and
// transactions made on the connection must not outlive it; closing the connection rolls
// back open transactions and unprepares its statements, which prepare again on next use.
class Connection {
 public:
  Connection();
  explicit Connection(ConnectionParams params);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The file system used to map drive paths; the process-wide local one by default.
  void setFileSystem(const platform::FileSystem* fs) { fs_ = fs; }

  void setParams(ConnectionParams params) { params_ = std::move(params); }
  const ConnectionParams& params() const { return params_; }
  // Sets one parameter by its name ("Database", "User_Name", "Password", "RoleName",
  // "SQLDialect", "ServerCharSet"; names match ignoring case). Others are ignored.
  void setParam(std::string_view name, std::string_view value);
  std::string param(std::string_view name) const;

  // Opens with the current parameters; throws DatabaseError, or an Error of kind Mistake
  // when no database is named. Opening an open connection does nothing.
  void open();
  void close();
  // Closes the client's side of a connection that is lost, without asking the server
  // anything: after a lost connection every further request fails, or waits for a server
  // that may never answer. The server rolls back what was open once it notices.
  void abandon();
  bool isOpen() const { return handle_ != 0; }
  // The database is reached through a server ("host:path", "host/port:path"), not the
  // embedded engine.
  bool onServer() const { return onServer(params_.database); }
  static bool onServer(std::string_view database);
  // Opens the connection again with the parameters last set when it is closed. Every
  // statement calls this, so a query on a closed connection reopens it.
  void ensureOpen();

  int dialect() const { return params_.dialect; }
  // How text passes on this connection: UTF8 and UNICODE_FSS as Utf8, everything else as
  // the single-byte code page.
  Encoding encoding() const;

  // Runs one statement in its own transaction, committed at once. The text is sent as it
  // stands (no parameter scan).
  void execute(std::string_view sql);

  // Creates a new database with the parameters' path, user and password, the given
  // dialect and default character set. Throws DatabaseError (the file is left alone when
  // it exists).
  static void createDatabase(const ConnectionParams& params, std::string_view defaultCharset,
                             int pageSize = 8192, const platform::FileSystem* fs = nullptr);
  // Drops (deletes) the database of the parameters.
  static void dropDatabase(const ConnectionParams& params,
                           const platform::FileSystem* fs = nullptr);

  // The client library's handle (for Statement and Transaction).
  std::uint32_t* handlePtr() { return &handle_; }
  // The database string the client library gets: drive paths mapped, relative files made
  // absolute, server paths unchanged.
  static std::string clientPath(std::string_view database, const platform::FileSystem* fs);

 private:
  friend class Statement;
  friend class Transaction;
  void attach(Statement* s) { statements_.insert(s); }
  void detach(Statement* s) { statements_.erase(s); }
  void attach(Transaction* t) { transactions_.insert(t); }
  void detach(Transaction* t) { transactions_.erase(t); }

  ConnectionParams params_;
  const platform::FileSystem* fs_ = nullptr;
  std::uint32_t handle_ = 0;
  std::set<Statement*> statements_;
  std::set<Transaction*> transactions_;
};

}  // namespace klonar::db
