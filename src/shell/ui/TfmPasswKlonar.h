#pragma once

#include "shell/ui/TfmPassword.h"

namespace klonar::shell {
struct ShellSession;
}

namespace klonar::shell::ui {

// The designer's login dialog: TfmPassword with "&Базы данных" (the list dialog over
// "klonar.ini", modal) and the login sequence on "Готово": the user record, the metadata
// connection on the default entry, the settings store name, the action and security
// modules; then the dialog closes, whether the connection was made or not. Before any of
// that beforeLogin runs (a new login closes the windows of the old one); when it says no,
// the dialog closes and the session stays as it was.
class TfmPasswKlonar : public TfmPassword {
  Q_OBJECT

 public:
  // All must outlive the dialog.
  TfmPasswKlonar(ShellSession& session, framework::Prompter& prompter, platform::FileSystem& fs,
                 std::string listPath, std::string pswPath, std::string stateFile,
                 QWidget* parent = nullptr);

  QPushButton* bbDataBases() const { return bbDataBases_; }
  void okPressed() override;
  // "&Базы данных".
  void openDataBases();
  // The list dialog is shown through this when set (tests answer it), else modally.
  std::function<void(QDialog&)> showListDialog;
  // "Готово" offers to set this data folder up when there is no metadata database to log
  // in to (the login at the program's start); empty: nothing is offered.
  void offerFirstStart(std::string folder) { firstStartFolder_ = std::move(folder); }
  // Runs when "Готово" is pressed, before the login; false keeps the current session.
  std::function<bool()> beforeLogin;

 private:
  ShellSession& session_;
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  std::string listPath_;
  std::string firstStartFolder_;
  QPushButton* bbDataBases_ = nullptr;
};

}  // namespace klonar::shell::ui
