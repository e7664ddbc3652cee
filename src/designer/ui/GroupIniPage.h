#pragma once

#include <memory>

#include "designer/SetupTable.h"
#include "designer/ui/GroupPage.h"

class QSplitter;

namespace klonar::db {
class Connection;
}
namespace klonar::framework::ui {
class TMDIChild;
}

namespace klonar::designer::ui {

class DBMemo;
class SetupTableGrid;

// "Файлы инициализации" of the setup group window: the current group's ini files above
// and, below a movable divider, the editor of the current ini file's template text.
class GroupIniPage : public GroupPage {
 public:
  GroupIniPage(framework::ui::TMDIChild& window, db::Connection& metadata,
               const SetupRowSources& sources);
  ~GroupIniPage() override;

  void open(std::int64_t projectId, std::int64_t groupId) override;
  void reopen(std::int64_t projectId, std::int64_t groupId) override;
  void leave() override;
  void saveState() override;

  SetupTableGrid& iniFiles() { return *iniFiles_; }
  DBMemo* editor() const { return memo_; }
  QSplitter* splitter() const { return splitter_; }

 private:
  std::unique_ptr<SetupTableGrid> iniFiles_;
  DBMemo* memo_ = nullptr;
  QSplitter* splitter_ = nullptr;
};

}  // namespace klonar::designer::ui
