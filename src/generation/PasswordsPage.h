#pragma once

#include <string>

namespace klonar::platform {
class MachineProfile;
}

namespace klonar::generation {

// One group of the page "Пароли": the login of one database, as typed.
struct LoginFields {
  std::string user;      // "Имя пользователя"
  std::string password;  // "Пароль"
  std::string dialect;   // "SQL диалект"
  std::string charset;   // "Кодировка"
};

// The page "Пароли": the logins of the old (source) and the new (recipient) database. Not
// stored: every window starts with the defaults.
struct PasswordsPage {
  LoginFields source;     // "Источник"
  LoginFields recipient;  // "Получатель"

  // "SYSDBA", the server's default administrator password, "1", empty.
  static PasswordsPage defaults(const platform::MachineProfile& profile);
  static LoginFields defaultLogin(const platform::MachineProfile& profile);
  // The server's default administrator password is a setting: $ISC_PASSWORD (the client
  // library's own variable), else the machine profile's [Firebird] DefaultPassword, else
  // the value the server is installed with, "masterkey".
  static std::string defaultPassword(const platform::MachineProfile& profile);
};

}  // namespace klonar::generation
