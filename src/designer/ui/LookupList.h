#pragma once

#include <memory>
#include <string>

#include "designer/SetupTable.h"

namespace klonar::db {
class Connection;
class DataSet;
class Value;
}  // namespace klonar::db

namespace klonar::designer::ui {

// The rows of a catalogue (types, modules, wizard pages) that feed a look-up column: every
// row of the table in the order of its key. Its current row is the entry picked last in a
// drop-down of the column (the first entry until then). The connection must outlive it.
class LookupList {
 public:
  // nameField is the catalogue's column the look-up shows; the key is the table's key.
  LookupList(db::Connection& metadata, SetupTable catalogue, std::string nameField);
  ~LookupList();
  LookupList(const LookupList&) = delete;
  LookupList& operator=(const LookupList&) = delete;

  // Reads the catalogue again; its first row becomes current.
  void reopen();
  db::DataSet& rows() { return *rows_; }
  SetupTable catalogue() const { return catalogue_; }
  const std::string& keyField() const { return keyField_; }
  const std::string& nameField() const { return nameField_; }

  int count() const;
  // The name and the key of an entry (0-based); an empty name for a null one.
  std::string name(int entry) const;
  const db::Value& key(int entry) const;
  // The entry whose key equals the value, or -1.
  int find(const db::Value& key) const;
  // Makes an entry the current one.
  void pick(int entry);
  // The current entry, -1 while the list is closed or empty.
  int current() const;

 private:
  SetupTable catalogue_;
  std::unique_ptr<db::DataSet> rows_;
  std::string keyField_;
  std::string nameField_;
};

}  // namespace klonar::designer::ui
