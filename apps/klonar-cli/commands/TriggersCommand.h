#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// triggers on|off: switch every trigger of the new database on or off.
class TriggersCommand : public GenerationCommand {
 public:
  std::string name() const override { return "triggers"; }
  std::string summary() const override {
    return "switch every trigger of the new database on or off";
  }
  std::vector<ArgumentSpec> arguments() const override {
    return {{"STATE", ValueKind::Choice, {"on", "off"}}};
  }

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
