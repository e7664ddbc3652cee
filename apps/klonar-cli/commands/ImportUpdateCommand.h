#pragma once

#include "commands/CatalogueRow.h"
#include "commands/GenerationCommand.h"

namespace klonar::cli {

// import-update: load the update file of one catalogue table into the new database.
class ImportUpdateCommand : public GenerationCommand {
 public:
  std::string name() const override { return "import-update"; }
  std::string summary() const override {
    return "load the update file of one catalogue table into the new database";
  }
  std::vector<OptionSpec> ownOptions() const override { return tableOption(); }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
  bool loadsRecipient() const override { return true; }
  bool errorLinesCount() const override { return true; }
};

}  // namespace klonar::cli
