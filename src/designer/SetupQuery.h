#pragma once

#include <optional>
#include <string>
#include <vector>

#include "designer/SetupTable.h"

namespace klonar::designer {

// The statements of the installation windows' grids and look-up lists, built from the
// rules of SetupTables: the rows of a table's scope with the columns a grid shows, and
// every row of a catalogue in the order of its key.
class SetupQuery {
 public:
  // A column a grid shows: a column of the table, or a look-up, which shows the name a
  // catalogue gives the key the row holds.
  struct Column {
    // The table's column; for a look-up, the catalogue's name column the grid column is
    // named after.
    std::string field;
    // A look-up's catalogue, and the row's column that holds the catalogue's key.
    std::optional<SetupTable> catalogue;
    std::string keyField;
  };
  static Column plain(std::string field);
  static Column lookup(SetupTable catalogue, std::string nameField, std::string keyField);

  // "select <columns> from <table>[ where <scope>]", the columns in the order given, a
  // look-up as "(select NAME from CATALOGUE where CATALOGUE.KEY = TABLE.KEYFIELD) as NAME";
  // the scope is the table's (SetupTables::baseQuery).
  static std::string select(SetupTable table, const std::vector<Column>& columns);
  // How the grid's sort-and-filter component orders and filters the look-up columns: by
  // the row's key, "NAME=KEYFIELD" (QueryOrder::FieldNames).
  static std::vector<std::string> sortExpressions(const std::vector<Column>& columns);
  // Every row of a catalogue, in the order of its key.
  static std::string catalogue(SetupTable catalogue);
  // A catalogue's key column.
  static std::string catalogueKey(SetupTable catalogue);
};

}  // namespace klonar::designer
