#pragma once

#include "setup/wizard/SetupPage.h"

namespace klonar::setup {
class SetupEngine;
}

namespace klonar::setup::wizard {

class WizardGrid;

// The directory page "Каталоги установки": the grid deBrows over mtDirInst (label
// read-only on light yellow, the real path editable with an edit button). Tab and Enter
// confirm the current entry; the edit button offers the open-file dialog for a file
// entry and the folder chooser otherwise, then confirms the entry.
class TfmDirectorySetups : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmDirectorySetups(SetupEngine& engine, QWidget* parent = nullptr);

  WizardGrid* deBrows() const { return grid_; }
  // The edit button of the RealPath column (deBrowsColumns1EditButtons0Click).
  void editButtonClicked();
  // Stores the grid's pending change and recomputes the entries (Tab, Enter, the button).
  void confirmEntry();

 private:
  SetupEngine& engine_;
  WizardGrid* grid_ = nullptr;
};

}  // namespace klonar::setup::wizard
