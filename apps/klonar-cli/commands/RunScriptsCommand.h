#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// run-scripts: run every used after-copy script of the project.
class RunScriptsCommand : public GenerationCommand {
 public:
  std::string name() const override { return "run-scripts"; }
  std::string summary() const override { return "run every used after-copy script of the project"; }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
