#pragma once

#include <string>

namespace klonar::platform {
class FileSystem;
}
namespace klonar::framework {
class Prompter;
}

namespace klonar::shell {

struct ShellSession;

// The login of "Готово", which the Qt dialog and the command line both run:
//  1. the user record gets the texts as typed (DBUserName = the user name, DBPassword = the
//     password);
//  2. the metadata connection module is created once;
//  3. the default entry of the list file is loaded into DBInfo and cnKlonar is opened on its
//     PathDB as that user, the rights as typed and transliterated becoming the role (a
//     missing list file shows "Не найден файл с списком баз данных" and nothing is
//     connected; without a default entry DBInfo keeps what it held);
//  4. the settings store (when the session has one) gets IniDataBase as its login store
//     name and the user as typed;
//  5. the action module (through the session's hook) and the security module are created
//     once;
//  6. cnSecurity, when not connected, gets Database = InterBaseFolder and the user's names;
//  7. the user record keeps the user name and password as typed, the rights with a-z in
//     upper case and DBUserName = the transliterated user name with a-z in upper case.
// Closing the dialog (step 8) is the caller's.
//
// With a first-start folder set, a login that leaves the list naming no metadata database
// to log in to (FirstStart::needed) asks FirstStart::kQuestion after step 3's message;
// "Да" sets the folder up as the user typed (FirstStart::run) and step 3 runs again on the
// new entry, "Нет" goes on as before.
class LoginSequence {
 public:
  struct Result {
    bool listFound = false;
    bool connected = false;
    // The question was answered "Да" and the folder was set up.
    bool firstStart = false;
  };

  // All must outlive the sequence; listPath is the list file (the program's folder +
  // "klonar.ini" in the program).
  LoginSequence(ShellSession& session, framework::Prompter& prompter, platform::FileSystem& fs,
                std::string listPath);

  // The data folder the first start sets up; empty (the default): nothing is offered.
  void offerFirstStart(std::string folder) { firstStartFolder_ = std::move(folder); }

  Result run(const std::string& userName, const std::string& password, const std::string& rights);

 private:
  void connectDefault(Result& result);
  bool setUpFirstStart(const std::string& userName, const std::string& password);

  ShellSession& session_;
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  std::string listPath_;
  std::string firstStartFolder_;
};

}  // namespace klonar::shell
