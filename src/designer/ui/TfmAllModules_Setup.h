#pragma once

#include <memory>

#include "framework/ui/TfmChildEhBrows.h"

class QSplitter;

namespace klonar::db {
class Connection;
}

namespace klonar::designer {
class SetupProjects;
}

namespace klonar::designer::ui {

class SetupTableGrid;

// "Модули": the module catalogue in the upper grid and the files of the current module in
// the lower grid (the window's own grid), with a movable divider between them. Moving to
// another module reads its files again. Leaving either grid discards a new row whose name
// (MODULENAME, SOURCEFULENAME) is still empty and posts any other row being edited. The
// "Файл" button of a file chooses an existing file. Errors are explained through the error
// catalogue of the metadata database. The connection and SetupProjects must outlive the window.
class TfmAllModules_Setup : public framework::ui::TfmChildEhBrows {
  Q_OBJECT

 public:
  TfmAllModules_Setup(db::Connection& metadata, SetupProjects& setup);
  ~TfmAllModules_Setup() override;

  void OpenData() override;
  QSize sizeHint() const override { return {600, 500}; }

  SetupTableGrid& modules() { return *modules_; }
  SetupTableGrid& files() { return *files_; }
  QSplitter* splitter() const { return splitter_; }

 protected:
  void closing() override;

 private:
  std::int64_t currentModule() const;

  SetupProjects& setup_;
  std::unique_ptr<SetupTableGrid> modules_;
  std::unique_ptr<SetupTableGrid> files_;
  QSplitter* splitter_ = nullptr;
};

}  // namespace klonar::designer::ui
