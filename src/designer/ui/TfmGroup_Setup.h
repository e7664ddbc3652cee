#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/TMDIChild.h"

class QSplitter;
class QTabWidget;

namespace klonar::db {
class Connection;
}

namespace klonar::designer {
class SetupProjects;
}

namespace klonar::designer::ui {

class DBCheckBox;
class GroupFilesPage;
class GroupIniPage;
class GroupMenuPage;
class SetupTableGrid;

// "Группы установок": the setup groups of the project selected when the window opened
// (selecting another project later leaves it showing that one). Left, the group grid with
// the check boxes "Типичная установка" and "Минимальная установка" of the current group;
// right, the tabs "Копируемые файлы", "Меню" and "Файлы инициализации". Whenever the
// current group changes (the first one too) the rows of the tabs are read again for it.
// The six grids restore their states when the window opens and store them when it closes.
// The connection and SetupProjects must outlive the window.
class TfmGroup_Setup : public framework::ui::TMDIChild {
  Q_OBJECT

 public:
  TfmGroup_Setup(db::Connection& metadata, SetupProjects& setup);
  ~TfmGroup_Setup() override;

  void OpenData() override;
  QSize sizeHint() const override { return {980, 540}; }

  // The project the window shows.
  std::int64_t projectId() const { return projectId_; }
  SetupTableGrid& groups() { return *groups_; }
  DBCheckBox* cbTypical() const { return cbTypical_; }
  DBCheckBox* cbMinimal() const { return cbMinimal_; }
  QTabWidget* pcMain() const { return pcMain_; }
  GroupFilesPage& filesPage() { return *files_; }
  GroupMenuPage& menuPage() { return *menu_; }
  GroupIniPage& iniPage() { return *ini_; }

 protected:
  void closing() override;

 private:
  std::int64_t currentGroup() const;
  void groupChanged();

  db::Connection& metadata_;
  SetupProjects& setup_;
  std::int64_t projectId_ = 0;
  std::unique_ptr<SetupTableGrid> groups_;
  DBCheckBox* cbTypical_ = nullptr;
  DBCheckBox* cbMinimal_ = nullptr;
  QTabWidget* pcMain_ = nullptr;
  GroupFilesPage* files_ = nullptr;
  GroupMenuPage* menu_ = nullptr;
  GroupIniPage* ini_ = nullptr;
};

}  // namespace klonar::designer::ui
