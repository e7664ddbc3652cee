#include "generation/RunServices.h"

#include "base/Error.h"
#include "base/Text.h"
#include "framework/Events.h"
#include "framework/Log.h"

namespace klonar::generation {

RunServices::RunServices(framework::Log& log, framework::Prompter& prompter,
                         framework::Events& events, platform::FileSystem& fs)
    : log_(log), prompter_(prompter), events_(events), fs_(fs) {
  cnSource.setFileSystem(&fs_);
  cnRecipient.setFileSystem(&fs_);
}

void RunServices::ensureLog() {
  if (showLog) showLog();
}

void RunServices::ResetRun() {
  counters.reset();
  ensureLog();
  log_.clear();
}

void RunServices::applyLogin(db::Connection& c, const std::string& database,
                             const LoginFields& login) {
  c.setParam("Database", database);
  c.setParam("SQLDialect", text::trim(login.dialect));
  c.setParam("ServerCharSet", text::trim(login.charset));
  c.setParam("User_Name", login.user);
  c.setParam("Password", login.password);
}

bool RunServices::connect(db::Connection& c, const std::string& database,
                          const LoginFields& login) {
  c.close();
  applyLogin(c, database, login);
  plain("DatabaseName=" + c.param("Database"));
  try {
    c.open();
    plain("Connect Ok");
    return true;
  } catch (const Error&) {
    LogError("Connect False");
    refresh();
    return false;
  }
}

void RunServices::ConnectSource(const std::string& database, const LoginFields& login) {
  if (connect(cnSource, database, login)) {
    emptyLine();
    refresh();
  }
}

void RunServices::ConnectRecipient(const std::string& database, const LoginFields& login) {
  if (connect(cnRecipient, database, login)) refresh();
}

void RunServices::DisconnectRecipient() {
  cnRecipient.close();
  plain("Получатель отсоединён.");
  refresh();
}

void RunServices::DisconnectSource() {
  cnSource.close();
  plain("Источник отсоединён.");
  refresh();
}

void RunServices::LogError(std::string_view text) {
  framework::logError(log_, text);
}

void RunServices::plain(std::string_view line) {
  log_.append(line);
}

void RunServices::bold(std::string_view line) {
  framework::logBold(log_, line);
}

void RunServices::refresh() {
  log_.refresh();
}

void RunServices::processEvents() {
  events_.processEvents();
}

void RunServices::countError(const Error& e) {
  ++counters.ErrorCount;
  LogError("Ошибка №" + std::to_string(counters.ErrorCount) + "\r");
  LogError(e.text());
}

void RunServices::countScriptError(const Error& e, bool lineBreakAfter) {
  ++counters.ScriptErrorCount;
  LogError("Ошибка выполнения скрипта №" + std::to_string(counters.ScriptErrorCount) + "\r");
  LogError(lineBreakAfter ? e.text() + "\r\n" : e.text());
}

void RunServices::logCounters() {
  emptyLine();
  bold("Количество ошибок: " + std::to_string(counters.ErrorCount));
  bold("Количество предупреждений: " + std::to_string(counters.WarningCount));
  bold("Количество ошибок в скрипте: " + std::to_string(counters.ScriptErrorCount));
  refresh();
}

}  // namespace klonar::generation
