#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// sync-table-names: match the catalogue against the tables of the old database.
class SyncTableNamesCommand : public GenerationCommand {
 public:
  std::string name() const override { return "sync-table-names"; }
  std::string summary() const override {
    return "match the catalogue against the tables of the old database";
  }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
