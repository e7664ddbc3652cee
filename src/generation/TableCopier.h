#pragma once

#include <string>

namespace klonar::db {
class Statement;
}

namespace klonar::generation {

class GenDB;
class RecipientTable;

// The data copy of one catalogue table: Convert opens the source query (streamed, in a
// read-only transaction: a run never writes to the old database) and the recipient table,
// and CopyOld appends every source record to the recipient, matching fields by name.
class TableCopier {
 public:
  explicit TableCopier(GenDB& window) : w_(window) {}

  // Copies table T with one filter (raw SQL after the table's alias, which is the table's
  // own name). A table that cannot be opened on either side is logged and skipped. During
  // a run, a stop request ends the copy after the record being copied, and a fault at once
  // (RunServices halts the run); the records stored before are committed in both cases.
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

 private:
  // The record loop; source stands on its first record (hasRow false when it has none).
  void CopyOld(const std::string& table, db::Statement& source, bool hasRow,
               RecipientTable& recipient);
  GenDB& w_;
};

}  // namespace klonar::generation
