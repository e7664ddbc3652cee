#pragma once

#include <memory>
#include <optional>
#include <string>

#include "designer/SetupTable.h"
#include "designer/ui/GroupPage.h"

class QTabWidget;

namespace klonar::db {
class Connection;
}
namespace klonar::framework::ui {
class TMDIChild;
}

namespace klonar::designer {
class SetupProjects;
}

namespace klonar::designer::ui {

class LookupList;
class SetupTableGrid;

// "Копируемые файлы" of the setup group window, with tabs of its own on its right edge:
// "Копируемые файлы" (the copied files and folders of the current group) and "Каталоги
// установки" (the project's directory variables). The "Файл" button of a copied file
// chooses a file when the type picked last in the "Тип" drop-down (the first type before
// any pick) is a file type ("Y"), else a folder.
class GroupFilesPage : public GroupPage {
 public:
  GroupFilesPage(framework::ui::TMDIChild& window, db::Connection& metadata, SetupProjects& setup,
                 const SetupRowSources& sources);
  ~GroupFilesPage() override;

  void open(std::int64_t projectId, std::int64_t groupId) override;
  void reopen(std::int64_t projectId, std::int64_t groupId) override;
  void leave() override;
  void saveState() override;

  // The "Файл" button's choice, starting from the row's path.
  std::optional<std::string> chooseSource(const std::string& current) const;

  QTabWidget* tabs() const { return tabs_; }
  SetupTableGrid& copyFiles() { return *copyFiles_; }
  SetupTableGrid& directories() { return *directories_; }
  LookupList& fileTypes() { return *fileTypes_; }

 private:
  SetupProjects& setup_;
  std::unique_ptr<LookupList> fileTypes_;
  std::unique_ptr<LookupList> dirTypes_;
  std::unique_ptr<SetupTableGrid> copyFiles_;
  std::unique_ptr<SetupTableGrid> directories_;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace klonar::designer::ui
