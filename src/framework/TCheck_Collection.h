#pragma once

#include <string>
#include <vector>

#include "framework/XmlProperty.h"

namespace klonar::framework {

// The check-box state of one grid row: the row's key value and the column's value ("Y",
// "N" or empty).
struct TCheck_CollectionItem {
  std::string Checked;
  int ID = 0;
};

// A check-state file: root "Check_-list", entries "Check_", no own properties.
struct TCheck_Collection {
  using Item = TCheck_CollectionItem;
  std::vector<Item> items;

  static const xml::ListClass<TCheck_Collection, Item>& xmlClass();
};

}  // namespace klonar::framework
