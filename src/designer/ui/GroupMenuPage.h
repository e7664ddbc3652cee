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

class SetupTableGrid;

// "Меню" of the setup group window: the current group's program-menu folders above and
// its shortcuts below, with a movable divider between them.
class GroupMenuPage : public GroupPage {
 public:
  GroupMenuPage(framework::ui::TMDIChild& window, db::Connection& metadata,
                const SetupRowSources& sources);
  ~GroupMenuPage() override;

  void open(std::int64_t projectId, std::int64_t groupId) override;
  void reopen(std::int64_t projectId, std::int64_t groupId) override;
  void leave() override;
  void saveState() override;

  SetupTableGrid& folders() { return *folders_; }
  SetupTableGrid& shortcuts() { return *shortcuts_; }
  QSplitter* splitter() const { return splitter_; }

 private:
  std::unique_ptr<SetupTableGrid> folders_;
  std::unique_ptr<SetupTableGrid> shortcuts_;
  QSplitter* splitter_ = nullptr;
};

}  // namespace klonar::designer::ui
