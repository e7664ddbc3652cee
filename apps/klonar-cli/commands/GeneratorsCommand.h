#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// generators create|delete|update: create, delete or update the generators of the catalogue.
class GeneratorsCommand : public GenerationCommand {
 public:
  std::string name() const override { return "generators"; }
  std::string summary() const override {
    return "create, delete or update the generators of the catalogue";
  }
  std::vector<ArgumentSpec> arguments() const override {
    return {{"ACTION", ValueKind::Choice, {"create", "delete", "update"}}};
  }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
