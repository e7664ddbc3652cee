#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// run-script: run one script of the project on the new database.
class RunScriptCommand : public GenerationCommand {
 public:
  std::string name() const override { return "run-script"; }
  std::string summary() const override {
    return "run one script of the project on the new database";
  }
  std::vector<OptionSpec> ownOptions() const override;

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
