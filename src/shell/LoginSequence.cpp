#include "shell/LoginSequence.h"

#include "base/Text.h"
#include "framework/Prompter.h"
#include "framework/SettingsStore.h"
#include "framework/Transliteration.h"
#include "shell/DatabaseList.h"
#include "shell/ShellSession.h"

namespace klonar::shell {

LoginSequence::LoginSequence(ShellSession& session, framework::Prompter& prompter,
                             const platform::FileSystem& fs, std::string listPath)
    : session_(session), prompter_(prompter), fs_(fs), listPath_(std::move(listPath)) {}

LoginSequence::Result LoginSequence::run(const std::string& userName, const std::string& password,
                                         const std::string& rights) {
  Result result;
  TUserProg& user = session_.UserProg;
  user.UserName = userName;
  user.Password = password;
  user.Rights = rights;
  user.DBUserName = userName;
  user.DBPassword = password;

  if (!session_.dmKlonarConn) session_.dmKlonarConn = std::make_unique<TdmKlonarConn>(&fs_);

  result.listFound = DatabaseList::loadDefault(fs_, listPath_, session_.DBInfo);
  if (!result.listFound) {
    prompter_.errorBox("Не найден файл с списком баз данных");
  } else {
    result.connected = TdmKlonarConn::openOnPath(session_.dmKlonarConn->cnKlonar(),
                                                 session_.DBInfo.PathDB, user, prompter_);
  }

  if (framework::SettingsStore* store = session_.settingsStore) {
    store->setLoginStoreName(session_.DBInfo.IniDataBase);
    store->setUser(userName, password);
  }

  if (session_.ensureActionModule) session_.ensureActionModule();
  if (!session_.dmSecurity) session_.dmSecurity = std::make_unique<TdmSecurity>();
  db::Connection& security = session_.dmSecurity->cnSecurity();
  if (!security.isOpen()) {
    security.setParam("Database", session_.DBInfo.InterBaseFolder);
    security.setParam("User_Name", user.DBUserName);
    security.setParam("Password", user.DBPassword);
  }

  user.Rights = text::upperAscii(rights);
  user.DBUserName = text::upperAscii(framework::transliterate(userName));
  user.DBPassword = password;
  return result;
}

}  // namespace klonar::shell
