#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// generate: the full generation run of the project ("Перекачать информацию").
class GenerateCommand : public GenerationCommand {
 public:
  std::string name() const override { return "generate"; }
  std::string synopsis() const override { return "--project ID"; }
  std::string summary() const override {
    return "the full generation run of the project (\"Перекачать информацию\")";
  }
  size_t positionalCount() const override { return 0; }

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
