#pragma once

#include <array>

#include "setup/wizard/SetupPage.h"

class QRadioButton;

namespace klonar::setup {
class SetupEngine;
}

namespace klonar::setup::wizard {

// The setup type page "Типы установки": four radio buttons with their descriptions. The
// button of the current SetupType is selected (maximal for 0); "Далее >" sets SetupType
// from the selection, "< Назад" leaves it.
class TfmTypesSetups : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmTypesSetups(SetupEngine& engine, QWidget* parent = nullptr);

  // 1 maximal .. 4 user-defined.
  std::uint32_t selectedType() const;
  // The radio button of a type (1..4).
  QRadioButton* button(int type) const { return buttons_.at(static_cast<size_t>(type - 1)); }
  // Shows the page; with "Далее >" stores the selection in the engine.
  int runAndStore();

 private:
  SetupEngine& engine_;
  std::array<QRadioButton*, 4> buttons_{};
};

}  // namespace klonar::setup::wizard
