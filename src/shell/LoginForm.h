#pragma once

#include <string>

namespace klonar::platform {
class FileSystem;
}
namespace klonar::framework {
class Prompter;
}

namespace klonar::shell {

// The login dialog apart from its widgets: the user name, password and rights texts, the
// "Сохранять пароль" box, and the saved-login file. The Qt dialog shows these fields and
// calls the steps; "Готово" then runs LoginSequence.
class LoginForm {
 public:
  // The prompter and the file system must outlive the form; pswPath is the saved-login
  // file (PasswordFile::defaultPath() in the program).
  LoginForm(framework::Prompter& prompter, platform::FileSystem& fs, std::string pswPath);

  std::string userName;
  std::string password;
  std::string rights;
  // The "Сохранять пароль" box, as restored from the dialog's remembered state.
  bool savePassword = false;

  // Creation: the user name becomes the name of the user logged on to the system.
  void created();
  // Show: from now on ticking the box asks first; when the box is ticked, the user name and
  // password are read from the saved-login file (a missing file or key gives empty texts).
  void shown();
  // The user ticks or unticks the box. Ticking (once the dialog is shown) asks
  // "Внимание!\rСохранение паролей ...?" and anything but Yes leaves it unticked. Returns
  // the box's new state.
  bool setSavePassword(bool checked);
  // The dialog closes (either button): with the box ticked, the user name and password are
  // written to the saved-login file. Unticking never erases what was written before.
  void closing();

 private:
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  std::string pswPath_;
  bool askOnTick_ = false;
};

}  // namespace klonar::shell
