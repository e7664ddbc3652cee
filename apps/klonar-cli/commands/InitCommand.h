#pragma once

#include "Command.h"

namespace klonar::cli {

// init: what the designer's first start sets up on "Да", without a window: in the data
// folder (--home DIR, else the program's) a metadata database and a settings store on the
// embedded engine, and the database list's default entry naming them. A list that names a
// metadata database already is left alone.
class InitCommand : public Command {
 public:
  std::string name() const override { return "init"; }
  std::string summary() const override {
    return "set up the data folder: an embedded metadata database, a settings store and the "
           "database list's default entry";
  }
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
