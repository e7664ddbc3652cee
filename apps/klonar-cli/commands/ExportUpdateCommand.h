#pragma once

#include "commands/CatalogueRow.h"
#include "commands/GenerationCommand.h"

namespace klonar::cli {

// export-update: write the update file of one catalogue table from the new database.
class ExportUpdateCommand : public GenerationCommand {
 public:
  std::string name() const override { return "export-update"; }
  std::string summary() const override {
    return "write the update file of one catalogue table from the new database";
  }
  std::vector<OptionSpec> ownOptions() const override { return tableOption(); }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
  bool errorLinesCount() const override { return true; }
};

}  // namespace klonar::cli
