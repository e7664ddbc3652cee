#include "shell/TdmKlonarConn.h"

#include "base/Error.h"
#include "base/Text.h"
#include "framework/Prompter.h"
#include "framework/Transliteration.h"
#include "shell/TUserProg.h"

namespace klonar::shell {

TdmKlonarConn::TdmKlonarConn(const platform::FileSystem* fs) {
  cnKlonar_.setFileSystem(fs);
  setFixedParams(cnKlonar_);
}

void TdmKlonarConn::setFixedParams(db::Connection& connection) {
  connection.setParam("SQLDialect", "1");
  connection.setParam("ServerCharSet", "WIN1251");
}

std::string TdmKlonarConn::refusedText(const std::string& errorText) {
  return errorText + "\r" + "Возможно, имя пользователя или пароль не правильный.";
}

bool TdmKlonarConn::openOnPath(db::Connection& connection, std::string_view path,
                               const TUserProg& user, framework::Prompter& prompter) {
  connection.close();
  connection.setParam("Database", path);
  connection.setParam("User_Name", user.DBUserName);
  connection.setParam("Password", user.DBPassword);
  connection.setParam("RoleName", text::trim(framework::transliterate(user.Rights)));
  try {
    connection.open();
    return true;
  } catch (const Error& e) {
    prompter.errorBox(refusedText(e.text()));
    return false;
  }
}

}  // namespace klonar::shell
