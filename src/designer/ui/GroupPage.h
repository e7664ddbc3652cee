#pragma once

#include <QWidget>
#include <cstdint>

namespace klonar::designer::ui {

// One tab of the setup group window: the grids of the current group's rows (and of the
// project's directory variables), opened for a project and group and reopened whenever
// the current group changes.
class GroupPage : public QWidget {
 public:
  using QWidget::QWidget;

  // The first opening: the catalogues behind the look-ups, the stored grid states, the rows.
  virtual void open(std::int64_t projectId, std::int64_t groupId) = 0;
  // The rows of another group (0: none), each grid in its own order.
  virtual void reopen(std::int64_t projectId, std::int64_t groupId) = 0;
  // Posts what is being edited in the page's grids.
  virtual void leave() = 0;
  virtual void saveState() = 0;
};

}  // namespace klonar::designer::ui
