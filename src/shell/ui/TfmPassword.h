#pragma once

#include <QDialog>
#include <memory>

#include "shell/LoginForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QHBoxLayout;

namespace klonar::framework {
class Prompter;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell::ui {

class ProductPanel;

// The login dialog: the product panel, the user name (the system's user at creation), the
// password (masked), the rights ("&Права"), "Сохранять пароль", "Готово" (default) and
// "Выход". It has no close box and ends through its buttons or Esc. Esc at the program's
// start asks, as leaving the program does, "Выйти из программы ?" and ends the program on
// Yes; a later Esc closes the dialog and changes nothing (the session goes on as it was).
// The box state and the rights are remembered between runs in the desktop file (section
// "TfmPasswKlonar"). With the box ticked, the login is read from the saved-login file when
// the dialog shows and written when it closes through a button.
class TfmPassword : public QDialog {
  Q_OBJECT

 public:
  // All must outlive the dialog.
  TfmPassword(framework::Prompter& prompter, platform::FileSystem& fs, std::string pswPath,
              std::string stateFile, QWidget* parent = nullptr);
  ~TfmPassword() override;

  LoginForm& form() { return form_; }
  QLineEdit* edUser() const { return edUser_; }
  QLineEdit* edPassword() const { return edPassword_; }
  QLineEdit* edRights() const { return edRights_; }
  QCheckBox* cbSavePassword() const { return cbSave_; }
  QPushButton* bbOk() const { return bbOk_; }
  QPushButton* bbExit() const { return bbExit_; }

  // "Готово" and "Выход"; descendants add to what "Готово" does.
  virtual void okPressed();
  void exitPressed();
  // Called by "Выход" after the dialog closed; the program ends there (exit code 0).
  std::function<void()> onExit;
  // The login of the program's start (no session to go back to): Esc asks to leave.
  void setAtStart(bool atStart) { atStart_ = atStart; }
  // Esc (QDialog's reject).
  void escapePressed();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override { escapePressed(); }
  // Ends the dialog: the state is remembered and the login saved when the box is ticked.
  void finish(int result);
  QHBoxLayout* buttons() const { return buttons_; }

 private:
  void readFields();
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  std::string stateFile_;
  LoginForm form_;
  bool shownOnce_ = false;
  bool atStart_ = false;
  QLineEdit* edUser_ = nullptr;
  QLineEdit* edPassword_ = nullptr;
  QLineEdit* edRights_ = nullptr;
  QCheckBox* cbSave_ = nullptr;
  QPushButton* bbOk_ = nullptr;
  QPushButton* bbExit_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
};

}  // namespace klonar::shell::ui
