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
};

}  // namespace klonar::db
