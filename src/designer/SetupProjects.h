#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Prompter.h"

namespace klonar::db {
class Connection;
class DataSet;
}  // namespace klonar::db
namespace klonar::platform {
class FileSystem;
}

namespace klonar::designer {

// The shared data of the installation designer: the list of all projects, whose current
// row is the selected project for the whole run of the program, and the selected
// project's general information. Both datasets follow the rules of SetupTables (changes
// applied at once, rows read again after each post). The connection must outlive the
// object.
class SetupProjects {
 public:
  // The filter of the file-open dialog behind the "Файл" buttons.
  static constexpr const char* kSourceFileFilter =
      "Исполняемые файлы|*.exe|Файлы инициализации|*.ini|SQL-скрипты|*.sql|InterBase|*.gdb|"
      "Текстовые файлы|*.txt|Bpl|*.bpl|Отчёты Fast Report|*.frf|Все файлы|*.*";

  explicit SetupProjects(db::Connection& metadata);
  ~SetupProjects();
  SetupProjects(const SetupProjects&) = delete;
  SetupProjects& operator=(const SetupProjects&) = delete;

  // PROJECTID, NAMEPROJECT and PROJECTFILENAME of every project.
  db::DataSet& projects() { return *projects_; }
  // Opens the project list again, in the given order ("" keeps the database's order; the
  // selection window passes its grid's ORDER BY): its first project becomes current. From
  // then on a project counts as selected.
  void openProjects(std::string_view orderBy = {});
  // True once the project list has been opened.
  bool projectSelected() const;
  // Closes the project list and the general information (a new login: they are the old
  // database's rows); no project counts as selected until the list is opened again.
  void closeProjects();
  // The current project of the list; 0 and "" while it is closed or empty.
  std::int64_t selectedProjectId() const;
  std::string selectedProjectName() const;
  std::string selectedProjectFileName() const;
  // Opens the list when it is closed and makes the project with this identifier current;
  // false (the current row unchanged) when there is none.
  bool selectProject(std::int64_t projectId);

  // The GENERALINFO row of the selected project (at most one); a new row gets the
  // selected project's identifier.
  db::DataSet& generalInfo() { return *generalInfo_; }
  // Reads the selected project's row again.
  void openGeneralInfo();

  // The file-open dialog of the "Файл" buttons, started at initial; a chosen file that
  // does not exist is not taken.
  std::optional<std::string> chooseSourceFile(framework::Prompter& prompter,
                                              const platform::FileSystem& fs,
                                              std::string_view initial) const;
  // The folder chooser of the "Файл" buttons of folder rows.
  std::optional<std::string> chooseSourceFolder(framework::Prompter& prompter,
                                                std::string_view initial) const;

 private:
  std::unique_ptr<db::DataSet> projects_;
  std::unique_ptr<db::DataSet> generalInfo_;
};

}  // namespace klonar::designer
