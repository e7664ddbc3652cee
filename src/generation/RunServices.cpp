#include "generation/RunServices.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/DatabaseError.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "generation/RunHalt.h"

namespace klonar::generation {
std::string RunServices::oneLine(const std::string& message) {
  std::vector<std::string> parts;
  for (const std::string& l : text::splitLines(message))
    if (!text::trim(l).empty()) parts.push_back(text::trim(l));
  std::string line = text::join(parts, ": ");
  while (!line.empty() && line.back() == '.')
    line.pop_back();
  return line;
}

RunServices::RunServices(framework::Log& log, framework::Prompter& prompter,
                         framework::Events& events, platform::FileSystem& fs)
    : log_(log), prompter_(prompter), events_(events), fs_(fs) {
  cnSource.setFileSystem(&fs_);
  cnRecipient.setFileSystem(&fs_);
}

void RunServices::ensureLog() {
  if (showLog) showLog();
}

void RunServices::resetRun() {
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
  std::string& failure = &c == &cnSource ? sourceFailure_ : recipientFailure_;
  try {
    c.open();
    failure.clear();
    plain("Connect Ok");
    return true;
  } catch (const Error& e) {
    failure = oneLine(e.message());
    logError("Connect False");
    logError(errorText(e.kind(), failure));
    refresh();
    haltOnFault(e, c);
    return false;
  }
}

void RunServices::connectSource(const std::string& database, const LoginFields& login) {
  if (connect(cnSource, database, login)) {
    emptyLine();
    refresh();
  }
}

void RunServices::connectRecipient(const std::string& database, const LoginFields& login) {
  if (connect(cnRecipient, database, login)) refresh();
}

void RunServices::disconnectRecipient() {
  cnRecipient.close();
  plain("Получатель отсоединён.");
  refresh();
}

void RunServices::disconnectSource() {
  cnSource.close();
  plain("Источник отсоединён.");
  refresh();
}

void RunServices::logError(std::string_view text) {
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
  haltOnFault(e, cnRecipient);
  ++counters.ErrorCount;
  logError("Ошибка №" + std::to_string(counters.ErrorCount) + "\r");
  logError(e.text());
}

void RunServices::countScriptError(const Error& e, bool lineBreakAfter) {
  haltOnFault(e, cnRecipient);
  ++counters.ScriptErrorCount;
  logError("Ошибка выполнения скрипта №" + std::to_string(counters.ScriptErrorCount) + "\r");
  logError(lineBreakAfter ? e.text() + "\r\n" : e.text());
}

void RunServices::logCounters() {
  emptyLine();
  bold("Количество ошибок: " + std::to_string(counters.ErrorCount));
  bold("Количество предупреждений: " + std::to_string(counters.WarningCount));
  bold("Количество ошибок в скрипте: " + std::to_string(counters.ScriptErrorCount));
  refresh();
}

void RunServices::beginRun() {
  phase_ = RunPhase::Working;
  halt_ = HaltCause();
}

bool RunServices::haltsOn(const Error& e) const {
  return phase_ != RunPhase::Idle && db::faultOf(e) != db::DatabaseError::Fault::None;
}

void RunServices::halt(const Error& e, db::Connection& where) {
  ++counters.ErrorCount;
  logError("Ошибка №" + std::to_string(counters.ErrorCount) + "\r");
  logError(e.text());
  refresh();
  bool old = &where == &cnSource;
  bool cannotGrow = db::faultOf(e) == db::DatabaseError::Fault::FileCannotGrow;
  if (!cannotGrow) where.abandon();
  halt_.recipientFull = halt_.recipientFull || (cannotGrow && !old);
  if (halt_.fault.empty()) {
    std::string database = where.param("Database");
    halt_.fault = !cannotGrow
                      ? std::string("Генерация прервана: потеряно соединение с ") +
                            (old ? "старой" : "новой") + " базой данных " + database
                      : std::string("Генерация прервана: файл ") + (old ? "старой" : "новой") +
                            " базы данных " + database + " не может вырасти";
    halt_.fault += " (" + oneLine(e.message()) + ")";
  }
  throw RunHalt();
}

void RunServices::haltOnFault(const Error& e, db::Connection& where) {
  if (haltsOn(e)) halt(e, where);
}

bool RunServices::stopRequested() const {
  return phase_ == RunPhase::Working && events_.cancelled();
}

void RunServices::stopByUser() {
  halt_.byUser = true;
  throw RunHalt();
}

void RunServices::stopIfCancelled() {
  if (stopRequested()) stopByUser();
}

}  // namespace klonar::generation
