#pragma once

#include <string>
#include <string_view>

#include "db/Connection.h"

namespace klonar::platform {
class FileSystem;
}
namespace klonar::framework {
class Prompter;
}

namespace klonar::shell {

struct TUserProg;

// The metadata connection module: cnKlonar, the connection every metadata dataset uses.
// Fixed parameters: SQL dialect 1 and client character set WIN1251; transactions are read
// committed and wait on locks (the connection layer's own). Database, user, password and
// role are set at each login.
class TdmKlonarConn {
 public:
  // fs maps drive paths (the process-wide local file system when null); it must outlive
  // the module.
  explicit TdmKlonarConn(const platform::FileSystem* fs = nullptr);

  db::Connection& cnKlonar() { return cnKlonar_; }

  // Sets a connection's fixed parameters (dialect 1, WIN1251).
  static void setFixedParams(db::Connection& connection);
  // Opens a connection on a database path as the user: closes it, sets Database = path,
  // User_Name = the user's DBUserName, Password = DBPassword, RoleName = the rights
  // transliterated and trimmed, and opens it. A refused connection shows one error box,
  // "%s: %s." of the error + "\r" + "Возможно, имя пользователя или пароль не
  // правильный.", and returns false; the program goes on without the connection.
  static bool openOnPath(db::Connection& connection, std::string_view path, const TUserProg& user,
                         framework::Prompter& prompter);
  // The error box text of a refused connection.
  static std::string refusedText(const std::string& errorText);

 private:
  db::Connection cnKlonar_;
};

}  // namespace klonar::shell
