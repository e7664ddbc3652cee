#pragma once

#include <string>
#include <vector>

#include "framework/GridDescription.h"
#include "framework/XmlProperty.h"

namespace klonar::framework {

// One column entry of a stored grid state.
struct TMyEhGridRepozitor_CollectionItem {
  bool AvtoSize = false;
  bool ChangeTitleName = false;
  std::string FieldName;
  std::string Title_Caption;
  int Title_SortIndex = 0;
  SortMarker Title_SortMarker = SortMarker::None;
  bool Visible = true;
  int Width = 0;
};

// The stored state of one data grid: its own settings and one entry per column. Its XML
// form (root "MyEhGridRepozitor_-list") is the grid state value of the settings store.
struct TMyEhGridRepozitor_Collection {
  using Item = TMyEhGridRepozitor_CollectionItem;
  bool AutoFitColWidths = false;
  bool FilterRowVisible = false;
  bool FilterServerRun = false;
  int FooterRowCount = 0;
  int FrozenCols = 0;
  int RowLines = 0;
  bool SumListActive = false;
  std::vector<Item> items;

  static const xml::ListClass<TMyEhGridRepozitor_Collection, Item>& xmlClass();
};

}  // namespace klonar::framework
