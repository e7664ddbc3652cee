#pragma once

#include <string_view>

namespace klonar::db {
class DataSet;
}

namespace klonar::generation {

class GenDB;

// The commands of the generation window that change only the catalogue (and the script
// grid's check boxes): moving a row up or down, setting flags over all rows, and matching
// the catalogue against the tables of the old database.
class CatalogueCommands {
 public:
  explicit CatalogueCommands(GenDB& window) : w_(window) {}

  // moveTableUp (down = false) and moveTableDown: swaps the SORTTBL of the current row and
  // its neighbour. Nothing happens at the beginning (end) mark.
  void moveTable(bool down);
  // ISISPOLZ := v on every row that does not hold exactly v; the cursor ends at the end.
  void setUsedFlagAll(std::string_view v);
  // ISISPOLZ := the row's sourceField (null stays null); the cursor ends on the first row.
  void copyFlagToUsed(std::string_view sourceField);
  void setColumnFlagAll(db::DataSet& ds, std::string_view field, std::string_view v);
  // Appends the old database's tables the catalogue lacks and asks, row by row, whether
  // to delete the rows the old database lacks. The recipient is disconnected in any case.
  void syncTableNames();

 private:
  GenDB& w_;
};

}  // namespace klonar::generation
