#pragma once

#include <memory>
#include <string>

#include "db/ConnectionParams.h"

namespace klonar::db {
class Connection;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::generation {

// One run per new database: a generation or an import holds this lock for its whole run.
// The lock is an attachment of the run's own, kept open from take() to release(), that
// carries the run's description in its session context variable KLONAR_RUN; any other
// client sees it in the monitoring tables (MON$CONTEXT_VARIABLES).
// A lock held by an attachment dies with it: a run that was killed, or whose machine lost
// its power, blocks nobody once the server has dropped its attachment. A lock whose owner
// (host and process, in KLONAR_RUN_OWNER) is a process of this machine that no longer runs
// is waited for a few seconds, until the server has noticed; a live one refuses at once.
//
// Taking it is first set, then look: the variable is set before the others are looked
// for, so of two runs that start at the same moment at least one sees the other, and two
// never both go on (both may be refused, and are told whom by). The monitoring tables
// show other users' attachments only to SYSDBA, the database's owner and RDB$ADMIN, the
// users a run needs anyway to switch the forced writes; for others the lock covers their
// own runs. A database of the embedded engine needs no such lock: no second process can
// open it while a run has it open (RunGuard takes this lock only for server databases).
class RunLock {
 public:
  RunLock();
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Opens the attachment on the database of the parameters and takes the lock for the
  // run described by what (for instance "генерация проекта 1"). Throws Error (kind
  // DatabaseError) with one line naming the other run when one holds the database, or
  // saying why the database did not open.
  void take(const db::ConnectionParams& params, const platform::FileSystem* fs,
            const std::string& what);
  // Closes the attachment; nothing happens when none is open.
  void release();
  bool held() const;

  // The database is reached through a server ("host:path", "host/port:path"), not a file
  // of the embedded engine (a plain path, a drive path "C:\...").
  static bool onServer(const std::string& database);
  // The text a run's lock carries: what, the program, its process, the host and the time
  // it began.
  static std::string describe(const std::string& what);

 private:
  std::unique_ptr<db::Connection> attachment_;
};

}  // namespace klonar::generation
