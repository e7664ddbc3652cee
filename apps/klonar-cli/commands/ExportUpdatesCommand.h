#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// export-updates: write the update files of every flagged table and the table list file.
class ExportUpdatesCommand : public GenerationCommand {
 public:
  std::string name() const override { return "export-updates"; }
  std::string synopsis() const override { return "--project ID"; }
  std::string summary() const override {
    return "write the update files of every flagged table and the table list file";
  }
  size_t positionalCount() const override { return 0; }

 protected:
  void execute(generation::GenDB& window, CliContext& context) override;
};

}  // namespace klonar::cli
