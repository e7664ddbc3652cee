#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// indexes on|off: switch every index of the new database on or off.
class IndexesCommand : public GenerationCommand {
 public:
  std::string name() const override { return "indexes"; }
  std::string summary() const override {
    return "switch every index of the new database on or off";
  }
  std::vector<ArgumentSpec> arguments() const override {
    return {{"STATE", ValueKind::Choice, {"on", "off"}}};
  }

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
