#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

#include "framework/ui/TfmChildEhBrows.h"

namespace klonar::designer {
class SetupProjects;
}

namespace klonar::designer::ui {

class LookupList;
class SetupTableGrid;

// A grid window over the rows of one installation table: the wizard pages or the modules
// of a project, or a catalogue. A per-project window reads the selected project once, when
// it opens, and its new rows belong to that project; a window with a look-up column reads
// the look-up's catalogue again when it opens. Descendants bind the grid in their
// constructor.
class SetupBrowser : public framework::ui::TfmChildEhBrows {
  Q_OBJECT

 public:
  ~SetupBrowser() override;

  void OpenData() override;
  // The size a new window opens with (unless a stored placement says else).
  QSize sizeHint() const override { return size_; }

  // The project the window shows (0 for a catalogue).
  std::int64_t projectId() const { return projectId_; }
  SetupTableGrid& grid() { return *grid_; }
  // The look-up's list, or null.
  LookupList* lookupList() const { return list_.get(); }

 protected:
  // setup: the selection a per-project window reads; null for a catalogue.
  SetupBrowser(SetupProjects* setup, const QString& gridName, QSize size);

  std::unique_ptr<LookupList> list_;
  std::unique_ptr<SetupTableGrid> grid_;
  std::int64_t projectId_ = 0;

 private:
  SetupProjects* setup_;
  QSize size_;
};

}  // namespace klonar::designer::ui
