#pragma once

#include <string>

namespace klonar::db {

// The parameters of a connection, named as the program sets them: Database, User_Name,
// Password, RoleName, SQLDialect (default 1) and ServerCharSet (the client character set;
// empty means NONE).
struct ConnectionParams {
  std::string database;
  std::string user;
  std::string password;
  std::string role;
  int dialect = 1;
  std::string charset;
  // Forced writes switched on (1) or off (0) by the attachment (the database's owner or
  // SYSDBA); -1 leaves them as they are.
  int forcedWrites = -1;
};

}  // namespace klonar::db
