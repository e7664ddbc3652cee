#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;

namespace klonar::setup::wizard {

// The frame of every setup page: a dialog centred on the screen in Arial 8 pt, with the
// buttons the page has. "Далее >" ends with 1, "< Назад" (and Esc, on pages that have it)
// with 2, the title-bar close with 2; "Прервать установку" ends the dialog and marks it
// aborted.
class SetupPage : public QDialog {
  Q_OBJECT

 public:
  enum Buttons { NextOnly = 0, WithBack = 1, WithAbort = 2 };

  explicit SetupPage(const QString& caption, QWidget* parent = nullptr);

  // Shows the page modally: 1 ("Далее >") or 2 (back or closed).
  int run();
  bool aborted() const { return aborted_; }

  QPushButton* btnNext() const { return btnNext_; }
  QPushButton* btnBack() const { return btnBack_; }
  QPushButton* bbExitSetup() const { return bbExitSetup_; }

 protected:
  // The button row at the bottom ("Далее >" is the default button).
  QHBoxLayout* makeButtons(int buttons);
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnBack_ = nullptr;
  QPushButton* bbExitSetup_ = nullptr;
  bool aborted_ = false;
};

}  // namespace klonar::setup::wizard
