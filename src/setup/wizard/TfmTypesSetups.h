#pragma once

#include <array>

#include "setup/wizard/SetupPage.h"

class QRadioButton;

namespace klonar::setup {
class SetupEngine;
}

namespace klonar::setup::wizard {

// The setup type page "Типы установки": four radio buttons with their descriptions. The
// button of the engine's setup type is selected (maximal while none is chosen); "Далее >"
// chooses the selected type, "< Назад" leaves it.
class TfmTypesSetups : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmTypesSetups(SetupEngine& engine, QWidget* parent = nullptr);

  SetupType selectedType() const;
  // The radio button of a type (Maximal to Custom).
  QRadioButton* button(SetupType type) const { return buttons_.at(static_cast<size_t>(type) - 1); }

 private:
  void keepChoice() override;
  SetupEngine& engine_;
  std::array<QRadioButton*, 4> buttons_{};
};

}  // namespace klonar::setup::wizard
