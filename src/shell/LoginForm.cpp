#include "shell/LoginForm.h"

#include "framework/Prompter.h"
#include "platform/SystemInfo.h"
#include "shell/PasswordFile.h"

namespace klonar::shell {

LoginForm::LoginForm(framework::Prompter& prompter, platform::FileSystem& fs, std::string pswPath)
    : prompter_(prompter), fs_(fs), pswPath_(std::move(pswPath)) {}

void LoginForm::created() {
  userName = platform::networkUserName();
}

void LoginForm::shown() {
  askOnTick_ = true;
  if (!savePassword) return;
  PasswordFile::Login saved = PasswordFile::read(fs_, pswPath_);
  userName = saved.userName;
  password = saved.password;
}

bool LoginForm::setSavePassword(bool checked) {
  if (checked && !savePassword && askOnTick_) {
    framework::Answer a = prompter_.askYesNo(
        "Внимание!\rСохранение паролей понизит уровень защищённости от не санкционированного "
        "доступа?\rВы уверены, что хотите сохранять пароли?",
        "Сохранение пароля", framework::Icon::Warning);
    if (a != framework::Answer::Yes) checked = false;
  }
  savePassword = checked;
  return savePassword;
}

void LoginForm::closing() {
  if (savePassword) PasswordFile::write(fs_, pswPath_, {userName, password});
}

}  // namespace klonar::shell
