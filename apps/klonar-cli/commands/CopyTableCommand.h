#pragma once

#include "Command.h"

namespace klonar::cli {

// copy-table: the window "Копирование таблиц" without a window. Copies every row of one
// source table (a database file, or with --alias a dBase table of a desktop database
// alias of the machine profile) into one table of a recipient database, matching fields by
// number or by name. The logins come from --source-user... and --recipient-user...
// (defaults as on the page "Пароли"). The alias variants show their progress on stderr when
// it is a terminal; Ctrl+C or SIGTERM stops the copy after the record being copied (exit 1).
class CopyTableCommand : public Command {
 public:
  std::string name() const override { return "copy-table"; }
  std::string synopsis() const override {
    return "--by number|name [--alias A] --source PATH --source-table T --recipient PATH "
           "--recipient-table T";
  }
  std::string summary() const override {
    return "copy one table into a table of another database, by field number or name";
  }
  std::vector<OptionSpec> options() const override;
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
