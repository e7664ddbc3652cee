#pragma once

#include <string>
#include <string_view>

namespace klonar::db {
class DataSet;
}
namespace klonar::framework {
class Prompter;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::generation {

// The check-state files of a grid's check-box column ("Сохранить состояние галочек",
// "Загрузить состояние галочек"): the value of the grid's focused column in every row,
// keyed by the row's key column (TABLEID in the catalogue grid, SCRIPTFILEID in the script
// grid), in the XML form of TCheck_Collection. The file is chosen through the prompter's
// save or open dialog (default extension "*.xml", filter "XML-файл|*.xml|Все файлы|*.*");
// a cancelled dialog, an inactive dataset or a focused column that is no field of the
// dataset does nothing. Both leave the cursor on the row that was current and suspend the
// dataset's controls meanwhile. The prompter and the file system must outlive the object.
class CheckState {
 public:
  CheckState(framework::Prompter& prompter, platform::FileSystem& fs)
      : prompter_(prompter), fs_(fs) {}

  // One entry per row, in row order: ID := the key as an integer, Checked := the focused
  // column's value as text. Throws Error (kind FileError) when the file cannot be written.
  void save(db::DataSet& grid, std::string_view keyField, std::string_view focusedField);
  // For every entry, in file order, the row whose key equals ID gets Checked in the focused
  // column and is posted (the dataset's after-post applies it); entries without a row are
  // skipped, so a file of another project changes only the rows whose keys occur in it.
  void load(db::DataSet& grid, std::string_view keyField, std::string_view focusedField);

  static constexpr const char* kFilter = "XML-файл|*.xml|Все файлы|*.*";

 private:
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
};

}  // namespace klonar::generation
