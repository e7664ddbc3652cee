#pragma once

#include <string>
#include <vector>

#include "db/FieldType.h"

namespace klonar::db {
class DataSet;
}

namespace klonar::framework {

// The sort marker on a column title, with the names the grid state stores.
enum class SortMarker { None, Down, Up };
inline const std::vector<std::string>& sortMarkerNames() {
  static const std::vector<std::string> names = {"smNoneEh", "smDownEh", "smUpEh"};
  return names;
}

// One column of a data grid as the grid services see it. The Qt grid fills it from its
// columns and reads back what a restore changed.
struct GridColumn {
  std::string fieldName;
  std::string titleCaption;
  // The column carries a caption of its own (not the field's display label); only then is
  // the caption stored with the grid state.
  bool ownCaption = false;
  int width = 64;
  bool visible = true;
  bool autoSize = false;
  SortMarker sortMarker = SortMarker::None;
  int sortIndex = 0;  // order among the sort-marked columns, from 1
  // The title is a button: the column takes part in sorting and filtering.
  bool titleButton = true;
  // A data field of the dataset (false for calculated and lookup fields, which are never
  // sorted by the server).
  bool dataField = true;
  // The type of the field, for rendering filter values (Unknown: looked up in the dataset,
  // else text).
  db::FieldType fieldType = db::FieldType::Unknown;
  // What the user typed in the column's filter cell (see ColumnFilter.h); empty for none.
  std::string filterText;
};

// A data grid: its owner form, its name, its grid-wide settings, its columns and the
// dataset it shows. The Qt grid fills one and passes it to the grid services.
struct GridDescription {
  std::string ownerClassName;  // class of the window holding the grid, "TfmGenDB"
  std::string name;            // the grid's name, "deBrows"
  int rowLines = 0;
  int frozenCols = 0;
  int footerRowCount = 0;
  bool sumListActive = false;
  bool autoFitColWidths = false;
  bool filterRowVisible = false;
  bool filterServerRun = false;
  std::vector<GridColumn> columns;
  // The grid is bound to a data source; dataSet is that source's dataset (null: none).
  bool hasDataSource = true;
  db::DataSet* dataSet = nullptr;
};

}  // namespace klonar::framework
