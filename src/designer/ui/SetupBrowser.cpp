#include "designer/ui/SetupBrowser.h"

#include "designer/SetupProjects.h"
#include "designer/SetupTable.h"
#include "designer/ui/LookupList.h"
#include "designer/ui/SetupTableGrid.h"

namespace klonar::designer::ui {

SetupBrowser::SetupBrowser(SetupProjects* setup, const QString& gridName, QSize size)
    : grid_(std::make_unique<SetupTableGrid>(*this, gridName)), setup_(setup), size_(size) {
  resize(size);
}

SetupBrowser::~SetupBrowser() = default;

void SetupBrowser::OpenData() {
  TfmChildEhBrows::OpenData();
  if (setup_) projectId_ = setup_->selectedProjectId();
  if (list_) list_->reopen();
  SetupTables::setScope(grid_->dataSet(), projectId_);
  grid_->open();
}

}  // namespace klonar::designer::ui
