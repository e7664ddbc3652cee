#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"
#include "generation/CopyChannel.h"

namespace klonar::db {
class Connection;
class Statement;
}  // namespace klonar::db

namespace klonar::generation {

class RecipientTable;
class SourceRows;

// The data copy of one catalogue table: Convert opens the source query (streamed through
// the source's rows, in a read-only transaction: a run never writes to the old database)
// and the recipient table, and CopyOld appends every source record to the recipient,
// matching fields by name.
//
// Records reach the recipient in blocks (RecipientTable::queue): the lines of a record (its
// warnings, and its error lines when the server refuses it) are sent to the channel once
// its block is stored or refused, in record order, so that the lines read as if every
// record had been inserted on its own. The channel, the connections and whatever they use
// must outlive the object.
class TableCopier {
 public:
  TableCopier(CopyChannel& channel, SourceRows& source, db::Connection& recipient);
  ~TableCopier();

  // Copies table T with one filter (raw SQL after the table's alias, which is the table's
  // own name). A table that cannot be opened on either side is logged and skipped. During
  // a run, a stop request ends the copy after the record being copied, and a fault at once
  // (the channel halts the run); the records stored before are committed in both cases.
  void Convert(const std::string& table, const std::string& filter);

  // The source query of one copy: "select " + columns + " from T T " and the trimmed filter
  // after a second blank (nothing when it is blank), ending in a blank. The copy reads
  // "T.*"; the plan reads only the columns it measures through the same text.
  static std::string sourceQuery(const std::string& table, const std::string& filter,
                                 const std::string& columns = {});
  // The text the recipient table is described by: "select T.* from T T ".
  static std::string recipientQuery(const std::string& table);
  // The error line of a table that does not open in the source (or the recipient).
  static std::string notOpenedLine(const std::string& table, bool inSource);
  // The line of a copy stopped by the user after record n.
  static std::string stoppedLine(const std::string& table, long long n);

 private:
  // A record queued for the recipient, with what its lines need.
  struct Pending {
    std::vector<CopyLine> lines;    // its warnings
    std::vector<db::Value> values;  // the source record
    std::vector<int> assigned;      // the source fields transferred
  };

  // The record loop; the source's query is open (hasRow false when it has no row).
  void CopyOld(const std::string& table, bool hasRow);
  // A queued record was inserted (refused: the server's error).
  void reported(const Error* refused);
  // Queues the record built (inserting the queue when it is due) and inserts what is
  // queued; a fault among the records halts the run.
  void queue();
  void flush();
  template <typename F>
  void inserting(F insert);
  // A fault halts the run: what was stored is committed unless the new database is lost.
  void haltOn(const Error& e, CopyChannel::Side side);
  void commit();

  CopyChannel& channel_;
  SourceRows& source_;
  db::Connection& recipientConnection_;
  std::unique_ptr<RecipientTable> recipient_;
  std::string table_;
  std::vector<std::string> columnNames_;  // of the source
  std::vector<Pending> pending_;
  size_t queued_ = 0, reported_ = 0;
  std::shared_ptr<const Error> fault_;  // a fault met while the queue was inserted
};

}  // namespace klonar::generation
