#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// generate: the full generation run of the project ("Перекачать информацию"). Ctrl+C or
// SIGTERM stops the copy after the record being copied and restores the new database
// (exit 1); a lost connection or a database file that cannot grow ends it the same way,
// with one line on stderr. Whatever the run could not restore is appended to the restore
// script (--restore-script FILE, by default klonar-restore.sql beside the options file).
// --jobs N copies up to N tables at once when the options allow it; without it the copy
// chooses from the tables' sizes.
class GenerateCommand : public GenerationCommand {
 public:
  std::string name() const override { return "generate"; }
  std::string summary() const override {
    return "the full generation run of the project (\"Перекачать информацию\")";
  }

 protected:
  std::vector<OptionSpec> ownOptions() const override;
  void checkOptions(const CliOptions& options) const override;
  bool loadsRecipient() const override { return true; }
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
