#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// run-script: run one script of the project on the new database.
class RunScriptCommand : public GenerationCommand {
 public:
  std::string name() const override { return "run-script"; }
  std::string synopsis() const override { return "--project ID --script ID"; }
  std::string summary() const override {
    return "run one script of the project on the new database";
  }
  size_t positionalCount() const override { return 0; }
  std::vector<OptionSpec> ownOptions() const override;

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
