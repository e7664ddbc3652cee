#pragma once

#include <QDialog>

#include "setup/engine/WizardPages.h"

class QHBoxLayout;
class QPushButton;

namespace klonar::setup::wizard {

// The frame of every setup page: a dialog centred on the screen in Arial 8 pt, with the
// buttons the page has. "Далее >" ends it with Next, "< Назад" (and Esc, on pages that have
// it) and the title-bar close with Back; "Прервать установку" ends the dialog and marks it
// aborted.
class SetupPage : public QDialog {
  Q_OBJECT

 public:
  enum Buttons { NextOnly = 0, WithBack = 1, WithAbort = 2 };

  explicit SetupPage(const QString& caption, QWidget* parent = nullptr);

  // Shows the page modally; left by "Далее >", the page keeps its choice first.
  PageResult run();
  bool aborted() const { return aborted_; }

  QPushButton* btnNext() const { return btnNext_; }
  QPushButton* btnBack() const { return btnBack_; }
  QPushButton* bbExitSetup() const { return bbExitSetup_; }

 protected:
  // The button row at the bottom ("Далее >" is the default button).
  QHBoxLayout* makeButtons(int buttons);
  // What the page keeps in the engine when it is left by "Далее >".
  virtual void keepChoice() {}
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnBack_ = nullptr;
  QPushButton* bbExitSetup_ = nullptr;
  bool aborted_ = false;
};

}  // namespace klonar::setup::wizard
