#include <gtest/gtest.h>

#include "db/DatabaseError.h"
#include "generation/ForcedWritesSwitch.h"
#include "generation/RunLock.h"

using namespace klonar;
using namespace klonar::generation;
using namespace std::chrono_literals;

namespace {

// The engine's errors as the client library reports them (isc_io_error, isc_lock_conflict).
db::DatabaseError ioError(const char* operation) {
  return db::DatabaseError(std::string("I/O error during \"") + operation +
                               "\" operation for file \"/data/new.fdb\"\nError while trying to "
                               "write to file",
                           -902, 335544344L);
}

}  // namespace

// Switching forced writes is tried again while the engine reports a failed read or write of
// the file, and given up after the tries; any other refusal ends it at once.
TEST(ForcedWritesSwitch, RetriesOnlyATransientIoError) {
  struct Case {
    const char* name;
    std::vector<db::DatabaseError> failures;  // the failures before a success
    int tries;
    bool thrown;
  };
  const db::DatabaseError lockRefused = ioError("lock");
  const db::DatabaseError conflict("lock conflict on no wait transaction", -901, 335544345L);
  const std::vector<Case> cases = {
      {"a write error twice", {ioError("write"), ioError("write")}, 3, false},
      {"a read error", {ioError("read")}, 2, false},
      {"write errors to the last try",
       {ioError("write"), ioError("write"), ioError("write")},
       3,
       true},
      {"the file held by another engine", {lockRefused}, 1, true},
      {"a lock conflict", {conflict}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int tried = 0;
    auto attempt = [&] {
      ++tried;
      if (static_cast<size_t>(tried) <= c.failures.size()) throw c.failures[tried - 1];
    };
    bool thrown = false;
    try {
      ForcedWritesSwitch::withRetries(attempt, 3, 1ms);
    } catch (const db::DatabaseError&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_EQ(tried, c.tries);
  }
}

// Only a database behind a server gets the run lock's attachment.
TEST(RunLock, TellsServerDatabasesFromFiles) {
  for (const char* server : {"127.0.0.1:/data/new.fdb", "127.0.0.1/3051:/data/new.fdb",
                             "db-host:C:\\data\\new.fdb", "localhost:new"})
    EXPECT_TRUE(RunLock::onServer(server)) << server;
  for (const char* file :
       {"/data/new.fdb", "C:\\data\\new.fdb", "c:/x.fdb", "new.fdb", "./a:b.fdb", "/srv/x:y.fdb"})
    EXPECT_FALSE(RunLock::onServer(file)) << file;
}
