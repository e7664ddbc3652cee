#pragma once

#include "Command.h"

namespace klonar::cli {

// login: the login of "Готово" without a dialog. Prints the chosen database entry and the
// logged-in user (names and rights, never a password) as "Name=value" lines, then
// "Connect Ok"; a refused connection or a missing list file shows its error box on stderr
// and exits 1.
class LoginCommand : public Command {
 public:
  std::string name() const override { return "login"; }
  std::string synopsis() const override {
    return "[--list FILE] --user U --password P [--rights R]";
  }
  std::string summary() const override {
    return "log in to the metadata database of the list file's default entry";
  }
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
