#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/DatabaseList.h"

namespace klonar::platform {
class FileSystem;
class MachineProfile;
}  // namespace klonar::platform
namespace klonar::framework {
class Prompter;
}

namespace klonar::shell {

// The rows of the list dialog ("Базы данных") apart from its widgets: the entries of the
// list file, a current row, and the dialog's commands. The Qt dialog shows the rows and the
// current row's columns and calls these operations; every change of a control goes into
// the current row at once through setValue.
class DatabaseListModel {
 public:
  // Columns, 0-based, in file order.
  enum Column {
    kNameDB,
    kPathDB,
    kDefaultDB,
    kRootPath,
    kInterBaseFolder,
    kIniDataBase,
    kFoneMusic,
    kHelpDir,
    kMainHelpFile,
    kSkinFolder,
    kMetaDataFileName,
    kIBServerName,
    kMetaDataSys,
  };
  // The field name of a column ("NameDB", ...).
  static const char* columnName(int column);
  // Characters a column holds: 1024 for the music, help and skin columns (7 to 10), else
  // 255.
  static size_t columnSize(int column);
  // Where an empty InterBaseFolder is filled from.
  static constexpr const char* kInterBaseKey =
      "HKEY_LOCAL_MACHINE\\Software\\Borland\\Interbase\\CurrentVersion";

  // All must outlive the model; path is the list file (program folder + list-file name).
  DatabaseListModel(framework::Prompter& prompter, platform::FileSystem& fs,
                    const platform::MachineProfile& profile, std::string path);

  // Creation: loads the file (a missing one shows "Не найден файл с списком баз данных"
  // and gives an empty list); an empty InterBaseFolder gets the value "RootDirectory" of
  // kInterBaseKey in the machine profile (empty when absent). The first row becomes current.
  void load();

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<DatabaseListEntry>& rows() const { return rows_; }
  // The current row, -1 when the list is empty.
  int current() const { return current_; }
  void setCurrent(int row);

  // A column of the current row ("" without one).
  std::string value(int column) const;
  // Stores a control's text into the current row, cut to the column's size. Column 3 takes
  // "Да" as the default mark (see setDefault).
  void setValue(int column, std::string_view value);
  bool isDefault() const;
  // "По умолчанию": stores the box state; checking it takes the mark from every other row,
  // so that at most one row is the default. The current row stays.
  void setDefault(bool on);

  // Adds an empty row at the end and makes it current (the grid's insert).
  void appendRow();
  // "Копия": appends a copy of the current row without its default mark and makes it
  // current.
  void copy();
  // "Удалить": asks "Удалить из списка эту базу данных?" and deletes the current row on Yes.
  bool remove();
  // "Сохранить": when the file does not exist asks "Файла со списком путей не найдено!\r
  // Создать новый ?" and stops unless Yes; then rewrites the file with every row that has a
  // name or a path, and returns to the row of the same NameDB. Throws Error (kind
  // FileError) when the file cannot be written. Returns whether it wrote.
  bool save();

 private:
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  const platform::MachineProfile& profile_;
  std::string path_;
  std::vector<DatabaseListEntry> rows_;
  int current_ = -1;
};

}  // namespace klonar::shell
