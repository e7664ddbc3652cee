#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/ConnectionParams.h"
#include "platform/TempFolder.h"
#include "support/ChildProcess.h"

namespace klonar::test {

// Where the old and new databases of a fault test live: embedded files of a folder, or a
// Firebird server ("127.0.0.1/PORT:" before the path).
struct Place {
  std::string prefix;          // "" for embedded files
  std::filesystem::path data;  // the folder of the database files, as the engine sees it
  std::string password = "masterkey";
  // The metadata database there too (else a file of the work folder): a second process
  // can then read the project while a first one runs it.
  bool metadataThere = false;
};

// The new database as the tests compare it: its triggers and indexes with their states
// (the keys' indexes by their names), its keys and foreign keys, its rows and the
// generator of A.
struct RecipientState {
  std::vector<std::string> triggers, indexes, keys;
  long long a = 0, b = 0, c = 0;
  long long maxA = 0;         // the largest key of A (0 for none)
  long long generator = 0;    // GEN_A, -1 when there is none
  bool forcedWrites = false;  // of its header
};

// A generation project for the real klonar-cli: three keyed tables of 200,000 rows in the
// old database (A; B referring to A; C referring to B), the same tables empty in the new
// one with two triggers, two indexes of their own and the two foreign keys, and a metadata
// database copying A, B and C in that order (A with the generator GEN_A). The run switches
// triggers and indexes off, drops the foreign keys and builds the three primary keys after
// the load.
class GenerationFault : public ::testing::Test {
 protected:
  static constexpr long kRows = 200000;

  GenerationFault();
  ~GenerationFault() override;

  // Makes the three databases, named after the work folder so that tests sharing a server
  // do not meet. The project names newDatabase as its new database when it is given (a
  // path the test fills itself), else the one made at the place. The databases made on a
  // server are dropped with the fixture. The old tables get `rows` rows each; with bigRows
  // the new database also holds a table BIG of that many rows with an index BIG_NAME of
  // its own, which no project copies (its index makes switching the indexes on slow).
  void build(const Place& place, const std::string& newDatabase = "", long rows = kRows,
             long bigRows = 0);
  // A project copying A, B and C from the database old into the database recipient, as
  // project 1 does.
  void addProject(int id, const std::string& old, const std::string& recipient) const;
  // The new database's tables (with BIG when bigRows is given) made anew at that path.
  void makeRecipient(const std::string& database, long bigRows) const;
  // The arguments of `klonar-cli generate` for the project, the restore script in the work
  // folder, the log going to out.log and stderr to err.log.
  std::vector<std::string> generateArgs(int project = 1) const;
  std::unique_ptr<ChildProcess> startGenerate() const;
  // The signal comes once the copy of A has begun.
  std::unique_ptr<ChildProcess> startAndSignalDuringCopy(int sig) const;

  // On a server: waits until the run, through an attachment of the new database, has
  // written (inserted or updated) a record of the table, as the server's monitoring tables
  // show it; false when the run ended or a minute passed first.
  bool waitUntilCopying(ChildProcess& run, const std::string& table) const;

  db::ConnectionParams params(const std::string& database) const;
  RecipientState state(const std::string& database) const;
  // The schema of a database as `isql-fb -x` extracts it, without the line naming its file.
  std::string schema(const std::string& database) const;
  // The run journals left in the work folder (the options file's folder).
  std::vector<std::string> journals() const;
  // Runs the restore script on the database with isql; true when isql ran.
  bool applyRestoreScript(const std::string& database) const;

  std::vector<std::string> log() const { return ChildProcess::readLines(work_ / "out.log"); }
  std::vector<std::string> errors() const { return ChildProcess::readLines(work_ / "err.log"); }
  // The last n lines of the log.
  std::vector<std::string> lastLines(size_t n) const;
  bool logHas(const std::string& line) const;

  // What a run stopped by the user leaves: exit 1, the stop line and the counters last,
  // the copy ended after a committed record of A, B and C untouched, the new database's
  // triggers, indexes and keys as before, its forced writes on again, the generator at
  // the copied maximum, and nothing left for a restore script.
  void expectStoppedAndRestored(const ChildProcess::Exit& exit, const RecipientState& before) const;

  const std::filesystem::path& work() const { return work_; }
  std::string restoreScript() const { return (work_ / "restore.sql").string(); }
  // The new database as the project names it, and the one build() made.
  const std::string& newDatabase() const { return newDb_; }
  const std::string& madeNewDatabase() const { return madeNewDb_; }
  const std::string& oldDatabase() const { return oldDb_; }
  const std::string& metadata() const { return meta_; }
  static std::string cli();

 private:
  platform::TempFolder folder_;
  std::filesystem::path work_;
  Place place_;
  std::string oldDb_, newDb_, madeNewDb_, meta_;
  std::vector<std::string> onServer_;
};

// The statements of the new database's tables, and of the old one's.
extern const std::vector<std::string> kRecipientSchema;
extern const std::vector<std::string> kSourceSchema;

}  // namespace klonar::test
