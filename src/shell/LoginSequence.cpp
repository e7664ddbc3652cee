#include "shell/LoginSequence.h"

#include "base/Error.h"
#include "base/Text.h"
#include "framework/Prompter.h"
#include "framework/SettingsStore.h"
#include "framework/Transliteration.h"
#include "shell/DatabaseList.h"
#include "shell/FirstStart.h"
#include "shell/ShellSession.h"

namespace klonar::shell {

LoginSequence::LoginSequence(ShellSession& session, framework::Prompter& prompter,
                             platform::FileSystem& fs, std::string listPath)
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

  connectDefault(result);
  if (!result.connected && !firstStartFolder_.empty() && FirstStart::needed(fs_, listPath_) &&
      setUpFirstStart(userName, password)) {
    result.firstStart = true;
    connectDefault(result);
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

void LoginSequence::connectDefault(Result& result) {
  result.listFound = DatabaseList::loadDefault(fs_, listPath_, session_.DBInfo);
  if (!result.listFound) {
    prompter_.errorBox("Не найден файл с списком баз данных");
  } else {
    result.connected = TdmKlonarConn::openOnPath(
        session_.dmKlonarConn->cnKlonar(), session_.DBInfo.PathDB, session_.UserProg, prompter_);
  }
}

bool LoginSequence::setUpFirstStart(const std::string& userName, const std::string& password) {
  if (prompter_.askYesNo(FirstStart::kQuestion, "Первый запуск", framework::Icon::Question) !=
      framework::Answer::Yes)
    return false;
  try {
    FirstStart::run(firstStartFolder_, listPath_, userName, password, fs_);
  } catch (const Error& e) {
    prompter_.errorBox(e.text());
    return false;
  }
  return true;
}

}  // namespace klonar::shell
