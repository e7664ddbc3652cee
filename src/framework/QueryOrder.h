#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/GridDescription.h"

namespace klonar::db {
class DataSet;
}

namespace klonar::framework {

class Prompter;

// The sort-and-filter component: turns a grid's sort markers and column filters into the
// SQL of the grid's dataset and reopens it.
//
// The new command text is: the base text + " " + "\r" + the filter clause + "\r" + " " +
// GroupText + "\r" + " " + the order clause + " ". The base text is the current command
// text cut at the filter marker " /*FILTER*/" and at a trailing top-level ORDER BY clause,
// without trailing blanks, so applying again gives the same text and names such as ORDERS
// or DESCRIPTION are left alone. The filter clause is " /*FILTER*/" + (" Where " when the
// base has no top-level WHERE, else " And") + " (" + the column conditions joined by
// " AND ", or "1=1" + ") ". The order clause is " ORDER BY " + the sort keys of the
// sort-marked columns in sort-index order, an upward marker adding " DESC"; a column's key
// is its FieldNames synonym, else its field name when it is a data field (other columns are
// left out). Without sort-marked columns there is no order clause.
class QueryOrder {
 public:
  // The prompter shows the component's errors; it must outlive the component.
  explicit QueryOrder(Prompter& prompter);

  // The grid whose dataset is rewritten; must outlive the component while bound.
  GridDescription* DBGridEh = nullptr;
  // Kept for the windows that set it; it changes nothing in the statement.
  bool ClrOrder = false;
  // Put the dataset's parameter values back after each rewrite.
  bool RefreshParams = true;
  // Lines "grid field=SQL expression": the expression that sorts and filters a column.
  std::vector<std::string> FieldNames;
  // Text inserted before the order clause.
  std::string GroupText;

  // Applies the grid's sorting and filters: rewrites the dataset's command text, keeps its
  // parameters and reopens it (unless prepareOnly). Without a grid shows "Не указано
  // свойство DBGridEh!"; a grid without a dataset is left alone; a statement the server
  // rejects shows "%s: %s." and the dataset stays closed. Returns true when the dataset
  // was rewritten (and, unless prepareOnly, opened).
  bool apply(bool prepareOnly = false);

  // The command text apply() gives a base text for a grid (ds: the grid's dataset, for
  // field types; may be null).
  std::string rewrite(std::string_view commandText, const GridDescription& grid,
                      db::DataSet* ds) const;
  // The base text of a command text (see above).
  static std::string cut(std::string_view commandText);
  // The SQL expression of a column (synonym, else the data field's name), or nothing.
  std::optional<std::string> keyOf(const GridColumn& column) const;
  // The error a grid's sort request gets while the grid sorts locally (the grids route
  // every other sort and filter request to the bound component's apply()).
  static std::string localSortError(std::string_view dataSetName);

 private:
  std::string filterClause(const std::string& base, const GridDescription& grid,
                           db::DataSet* ds) const;
  std::string orderClause(const GridDescription& grid) const;
  Prompter& prompter_;
};

}  // namespace klonar::framework
