#pragma once

#include <QDialog>

#include "setup/engine/SetupForms.h"

class QRadioButton;
class QPushButton;

namespace klonar::setup::wizard {

// The end page "Завершение установки": "Перезагрузиться" or "Перезагружусь позже" (selected
// at start), and "Далее >". Closing the page by its title bar means later.
class TfmEnd_Setups : public QDialog {
  Q_OBJECT

 public:
  explicit TfmEnd_Setups(QWidget* parent = nullptr);
  // Shows the page modally; what the user chose.
  SetupForms::EndChoice run();

  QRadioButton* rbRestart() const { return rbRestart_; }
  QRadioButton* rbLater() const { return rbLater_; }
  QPushButton* btnNext() const { return btnNext_; }

 private:
  void btnNextClick();
  QRadioButton* rbRestart_ = nullptr;
  QRadioButton* rbLater_ = nullptr;
  QPushButton* btnNext_ = nullptr;
};

}  // namespace klonar::setup::wizard
