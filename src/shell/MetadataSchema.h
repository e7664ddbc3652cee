#pragma once

#include <string>
#include <vector>

#include "db/ConnectionParams.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// The metadata database: the generation tables (PROJECT, TABLES, TABLESFILTERS,
// SCRIPTFILES), the installation tables and the error catalogue ERR_NAT, each with a
// primary key on its identifying columns, all granted to PUBLIC so that every designer
// who shares the database can work in it.
class MetadataSchema {
 public:
  // The DDL statements in the order they run.
  static const std::vector<std::string>& statements();
  // The tables, in creation order.
  static std::vector<std::string> tableNames();
  // Creates a new dialect-1 database with default character set WIN1251 at params.database
  // and builds the schema in it. An existing file is never touched: Error (kind FileError).
  static void create(const db::ConnectionParams& params, platform::FileSystem& fs);
};

}  // namespace klonar::shell
