#pragma once

#include <string>

namespace klonar::generation {

class GenDB;
class RowObjects;

// Generators, key procedures, key-filling and change-log triggers of the catalogue's
// tables in the recipient. The walks cover every catalogue row of the current project,
// used or not, and leave the cursor at the end.
class Generators {
 public:
  explicit Generators(GenDB& window) : w_(window) {}

  // createCatalogueGenerators: per row with a GENNAME the generator, its start value and the key
  // procedure; then the row's key-filling and change-log triggers.
  void create();
  // dropCatalogueGenerators: DROP GENERATOR for every row with a GENNAME.
  void remove();
  // updateCatalogueGenerators: SET GENERATOR to the table's maximum key.
  void update();
  // createKeyTriggers and createLogTriggers for the current row.
  void keyTrigger();
  void logTriggers();

 private:
  void openCatalogue();
  // The rules of the catalogue's current row.
  RowObjects rowObjects();
  // ErrorCount += 1 and the error entry of a row whose trigger lacks a name.
  void countRowError(const std::string& text);
  GenDB& w_;
};

}  // namespace klonar::generation
