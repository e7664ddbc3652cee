#include "generation/ScriptRunner.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/Log.h"
#include "framework/Prompter.h"
#include "framework/QueryOrder.h"
#include "generation/GenDB.h"
#include "generation/ScriptSplitter.h"
#include "generation/StatementExecutor.h"
#include "platform/FileSystem.h"

namespace klonar::generation {
namespace {

// The lines of a text, each followed by CR LF (line breaks CR, LF or CR LF alike).
std::string asLines(const std::string& text) {
  std::string out;
  for (const std::string& line : text::splitLines(text))
    out += line + "\r\n";
  return out;
}

}  // namespace

std::string ScriptRunner::selectionQuery(int projectId, ScriptSelection mode) {
  std::string base =
      "select  * from SCRIPTFILES Where (PROJECTID=" + std::to_string(projectId) + ")";
  if (mode == ScriptSelection::BeforeCopy) base += "And(BeforeCopy='Y')";
  if (mode == ScriptSelection::AfterCopy) base += "And(BeforeCopy='N')";
  return base;
}

void ScriptRunner::selectScripts(ScriptSelection mode, framework::QueryOrder& order) {
  std::string base = selectionQuery(w_.currentProjectId(), mode);
  db::DataSet& list = w_.scripts();
  try {
    list.close();
    list.setCommandText(base);
  } catch (const Error& e) {
    ++w_.counters().ScriptErrorCount;
    w_.services().prompter().errorBox(e.text());
    return;
  }
  order.apply();
}

void ScriptRunner::executeSelectedScripts() {
  w_.services().plain("Запуск скриптов");
  db::DataSet& list = w_.scripts();
  if (!list.isActive()) return;
  list.first();
  while (!list.eof()) {
    if (text::trim(list["ISISPOLZ"].asText()) == "Y") executeCurrentScript();
    list.next();
  }
}

std::string ScriptRunner::removeComments(const std::string& text) {
  std::string out;
  switch (ScriptSplitter::removeComments(text, out)) {
    case ScriptSplitter::CommentError::NoStart:
      w_.services().prompter().errorBox("Не найдено начало комментария");
      return {};
    case ScriptSplitter::CommentError::NoEnd:
      w_.services().prompter().errorBox("Не найдено завершение комментария");
      return {};
    case ScriptSplitter::CommentError::None:
      break;
  }
  return out;
}

void ScriptRunner::runStatements(const std::string& text) {
  RunServices& s = w_.services();
  StatementExecutor exec(s);
  // The script's SET SQL DIALECT lasts for the script only, however it ends.
  struct DialectKept {
    db::Connection& c;
    std::string dialect;
    ~DialectKept() { c.setParam("SQLDialect", dialect); }
  } kept{s.cnRecipient, std::to_string(s.cnRecipient.dialect())};
  for (const ScriptSplitter::Item& item : ScriptSplitter::split(text)) {
    if (item.kind == ScriptSplitter::Item::Kind::Quit) break;
    if (item.kind == ScriptSplitter::Item::Kind::SetDialect) {
      s.cnRecipient.setParam("SQLDialect", std::to_string(item.dialect));
      continue;
    }
    exec.executeStatement(item.text);
    s.stopIfCancelled();
  }
}

void ScriptRunner::executeCurrentScript() {
  if (!w_.options().runScripts) return;
  RunServices& s = w_.services();
  db::DataSet& list = w_.scripts();
  if (!list.isActive() || list.isEmpty()) return;
  s.emptyLine();
  s.plain("Выполнение скрипта из файла:  " + list["SCRIPTFILENAME"].asText());
  s.emptyLine();
  std::string text = asLines(list["SCRIPTDATA"].asText());
  s.plain("Начало удаления комментариев ");
  s.processEvents();
  text = asLines(removeComments(text));
  s.plain("Конец удаления комментариев ");
  runStatements(text);
  s.emptyLine();
  int style = s.log().style();
  s.bold("Количество ошибок: " + std::to_string(s.counters.ErrorCount));
  s.bold("Количество предупреждений: " + std::to_string(s.counters.WarningCount));
  s.log().setStyle(style);
  s.refresh();
}

void ScriptRunner::synchroniseScripts() {
  RunServices& s = w_.services();
  db::DataSet& list = w_.scripts();
  if (!list.isActive()) return;
  int synced = 0, missing = 0;
  list.first();
  while (!list.eof()) {
    std::string file = list["SCRIPTFILENAME"].asText();
    std::optional<std::string> bytes;
    if (!text::trim(file).empty() && s.fileSystem().isFile(file))
      bytes = s.fileSystem().readFile(file);
    if (bytes) {
      list.edit();
      list["SCRIPTDATA"].setText(text::fromCp1251(*bytes));
      list.post();
      ++synced;
    } else {
      s.prompter().errorBox("Не найден файл :\r" + file);
      ++missing;
    }
    list.next();
  }
  s.ensureLog();
  s.plain("Синхронизировано скриптов: " + std::to_string(synced) +
          ", не найдено файлов: " + std::to_string(missing));
  s.refresh();
}

}  // namespace klonar::generation
