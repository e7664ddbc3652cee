#include "framework/SettingsSchema.h"

#include "db/NewDatabase.h"

namespace klonar::framework {

const std::vector<std::string>& SettingsSchema::statements() {
  static const std::vector<std::string> list = {
      "CREATE TABLE PROJECTS (PROJID INTEGER NOT NULL, PROGNAME VARCHAR(255), "
      "USERNAME VARCHAR(255), CONSTRAINT PK_PROJECTS PRIMARY KEY (PROJID))",
      "CREATE TABLE SECTIONS (SECTIONID INTEGER NOT NULL, PROJID INTEGER NOT NULL, "
      "SECTIONNAME VARCHAR(75), INIINFO BLOB SUB_TYPE 1, "
      "CONSTRAINT PK_SECTIONS PRIMARY KEY (PROJID, SECTIONID))",
      "CREATE PROCEDURE DEL_INI_INFO (USERNAME VARCHAR(255), PROGNAME VARCHAR(255), "
      "SECTIONNAME VARCHAR(75)) AS BEGIN "
      "DELETE FROM SECTIONS WHERE SECTIONNAME = :SECTIONNAME AND PROJID IN "
      "(SELECT PROJID FROM PROJECTS WHERE USERNAME = :USERNAME AND PROGNAME = :PROGNAME); END",
      "GRANT ALL ON PROJECTS TO PUBLIC",
      "GRANT ALL ON SECTIONS TO PUBLIC",
      "GRANT ALL ON SECTIONS TO PROCEDURE DEL_INI_INFO",
      "GRANT EXECUTE ON PROCEDURE DEL_INI_INFO TO PUBLIC",
  };
  return list;
}

void SettingsSchema::create(const db::ConnectionParams& params, platform::FileSystem& fs) {
  db::createDatabaseWith(params, fs, statements());
}

}  // namespace klonar::framework
