#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// import-updates: load every table of the table list file into the new database.
class ImportUpdatesCommand : public GenerationCommand {
 public:
  std::string name() const override { return "import-updates"; }
  std::string summary() const override {
    return "load every table of the table list file into the new database";
  }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
  bool loadsRecipient() const override { return true; }
  bool errorLinesCount() const override { return true; }
};

}  // namespace klonar::cli
