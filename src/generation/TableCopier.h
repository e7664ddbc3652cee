#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"
#include "generation/CopyChannel.h"
#include "generation/ReadAhead.h"

namespace klonar::db {
class Connection;
class Statement;
}  // namespace klonar::db

namespace klonar::generation {

class ColumnTraits;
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
  // traits, when given, are the recipient's column traits read for the whole run (they
  // must outlive the object); without them each table reads its own.
  TableCopier(CopyChannel& channel, SourceRows& source, db::Connection& recipient,
              const ColumnTraits* traits = nullptr);
  ~TableCopier();

  // The first blocks of rows are small, until so many rows have been sent: a table of a
  // few thousand rows prepares no statement of a whole block (measured on 200 tables of
  // 1,000 rows: 8-row blocks 24% faster than whole ones of 42, 5% faster than 16 rows, 3%
  // than 4; on one table of 1,000,000 rows whole blocks after 4,096 rows 10% faster than
  // 8-row blocks throughout).
  static constexpr int kFirstBlockRows = 8;
  static constexpr size_t kWholeBlocksAfter = 4096;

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
  // A source record made ready for the recipient (by the read-ahead thread).
  struct Record {
    std::vector<db::Value> source;  // as read
    std::vector<db::Value> values;  // per recipient column, made fit for it where assigned
    std::vector<char> assigned;     // per recipient column
    std::vector<int> fields;        // the source fields transferred
    std::vector<CopyLine> warnings;
    size_t bytes() const;
  };
  // Makes the record's values fit for the table's columns (target: the column of each
  // source field, -1 for none). Touches nothing but the record.
  void prepare(const RecipientTable& table, Record& r, const std::vector<int>& target) const;
  // Ends the read-ahead of the record loop, if one runs: before the table is handed over.
  void stopReading();

  // The record loop; the source's query is open (hasRow false when it has no row).
  void CopyOld(const std::string& table, bool hasRow);
  // A queued record was inserted (refused: the server's error).
  void reported(const Error* refused);
  // Inserts what is queued; a fault among the records halts the run.
  void flush();
  template <typename F>
  void inserting(F insert);
  // A fault halts the run: what was stored is committed unless the new database is lost.
  void haltOn(const Error& e, CopyChannel::Side side);
  void commit();

  CopyChannel& channel_;
  SourceRows& source_;
  db::Connection& recipientConnection_;
  const ColumnTraits* traits_;
  std::unique_ptr<RecipientTable> recipient_;
  std::string table_;
  std::vector<std::string> columnNames_;  // of the source
  std::vector<Pending> pending_;
  size_t queued_ = 0, reported_ = 0;
  std::shared_ptr<const Error> fault_;  // a fault met while the queue was inserted
  ReadAheadOf<Record>* reading_ = nullptr;
};

}  // namespace klonar::generation
