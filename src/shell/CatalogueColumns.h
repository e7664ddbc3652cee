#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::shell {

// The columns of the generation catalogue, the metadata table TABLES, in table order: the one
// place its schema, the values a new row starts with and the list of its check-box flags come
// from. It lives beside the metadata schema because the shell builds that database and
// includes none of the modules it hosts; the generation core and its window read it from here.
class CatalogueColumns {
 public:
  struct Column {
    const char* field;
    // The SQL type as the DDL states it, NOT NULL included.
    const char* type;
    // A "Y"/"N" switch: shown as a check box and set over all rows by the flag commands.
    bool flag = false;
    // The text a new catalogue row starts with; nullptr: none (null, or numbered by the
    // generation window).
    const char* initial = nullptr;
  };

  static constexpr const char* kTable = "TABLES";
  static constexpr const char* kKey = "TABLEID";

  static const std::vector<Column>& all();
  // The column list of the CREATE TABLE statement: "SORTTBL INTEGER NOT NULL, ...".
  static std::string ddl();
  // Whether field (any case) is one of the flags.
  static bool isFlag(std::string_view field);
};

}  // namespace klonar::shell
