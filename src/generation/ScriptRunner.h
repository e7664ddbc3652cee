#pragma once

#include <string>

namespace klonar::framework {
class QueryOrder;
}

namespace klonar::generation {

class GenDB;
enum class ScriptSelection;

// The scripts of a project: selecting them into the window's script list, running the
// stored text of a script statement by statement on the recipient, and reloading the
// stored texts from the script files (Windows-1251 on disk).
class ScriptRunner {
 public:
  explicit ScriptRunner(GenDB& window) : w_(window) {}

  // Rewrites the script list's query for the mode and lets the list's sort-and-filter
  // component add the grid's clauses and reopen it. A failure shows an error box.
  void selectScripts(ScriptSelection mode, framework::QueryOrder& order);
  // The list's query for the mode, before the grid's clauses.
  static std::string selectionQuery(int projectId, ScriptSelection mode);
  // "Запуск скриптов", then executeCurrentScript for every listed script marked used.
  void executeSelectedScripts();
  // Runs the current script record when "Выполнять скрипты" is on.
  void executeCurrentScript();
  std::string removeComments(const std::string& text);
  // "Синхронизировать скрипты": every listed script whose file exists gets the file's
  // text; a missing file shows an error box and the record stays as it was. The log ends
  // with "Синхронизировано скриптов: N, не найдено файлов: M".
  void synchroniseScripts();

 private:
  void runStatements(const std::string& text);
  GenDB& w_;
};

}  // namespace klonar::generation
