#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// generate: the full generation run of the project ("Перекачать информацию").
class GenerateCommand : public GenerationCommand {
 public:
  std::string name() const override { return "generate"; }
  std::string summary() const override {
    return "the full generation run of the project (\"Перекачать информацию\")";
  }

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
