#pragma once

#include <string>
#include <vector>

#include "db/ConnectionParams.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::framework {

// The settings database: PROJECTS (one row per program and user), SECTIONS (the stored
// sections) and the procedure DEL_INI_INFO(USERNAME, PROGNAME, SECTIONNAME) that deletes
// one section of a user and program.
class SettingsSchema {
 public:
  static const std::vector<std::string>& statements();
  // Creates a new dialect-1 WIN1251 database at params.database with the schema. An
  // existing file is never touched: Error (kind FileError).
  static void create(const db::ConnectionParams& params, platform::FileSystem& fs);
};

}  // namespace klonar::framework
