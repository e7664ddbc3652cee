#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// sync-scripts: reload the stored scripts of the project from their files.
class SyncScriptsCommand : public GenerationCommand {
 public:
  std::string name() const override { return "sync-scripts"; }
  std::string summary() const override {
    return "reload the stored scripts of the project from their files";
  }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
