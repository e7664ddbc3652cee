#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// import-updates: load every table of the table list file into the new database.
class ImportUpdatesCommand : public GenerationCommand {
 public:
  std::string name() const override { return "import-updates"; }
  std::string synopsis() const override { return "--project ID"; }
  std::string summary() const override {
    return "load every table of the table list file into the new database";
  }
  size_t positionalCount() const override { return 0; }

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
