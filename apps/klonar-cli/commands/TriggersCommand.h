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
  // Without cbLock_Transact the window's command does nothing at all: a usage error says so.
  void checkWindowOptions(const generation::GenerationOptions& options) const override;
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
