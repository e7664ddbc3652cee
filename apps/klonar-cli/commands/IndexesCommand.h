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
  // Without cbLock_Index the window's command does nothing at all: a usage error says so.
  void checkWindowOptions(const generation::GenerationOptions& options) const override;
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
