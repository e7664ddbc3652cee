#pragma once

#include <string>
#include <vector>

#include "base/DateTime.h"
#include "framework/XmlProperty.h"

namespace klonar::framework {

// One table of the table list file of the update files.
struct TUpdated_TableNames_CollectionItem {
  std::string KeyName;        // the table's key column
  bool RefreshTable = false;  // the table is to be loaded
  std::string TableName;
};

// The table list file ("NameTables.xml"): root "UpdatedData_-list", entries
// "Updated_TableNames_". DateUpdate is never set by the program and is written as the zero
// date, "30.12.1899".
struct TUpdatedData_Collection {
  using Item = TUpdated_TableNames_CollectionItem;
  DateTime DateUpdate;
  std::vector<Item> items;

  static const xml::ListClass<TUpdatedData_Collection, Item>& xmlClass();
};

}  // namespace klonar::framework
