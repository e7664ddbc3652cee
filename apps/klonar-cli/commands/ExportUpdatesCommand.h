#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// export-updates: write the update files of every flagged table and the table list file.
class ExportUpdatesCommand : public GenerationCommand {
 public:
  std::string name() const override { return "export-updates"; }
  std::string summary() const override {
    return "write the update files of every flagged table and the table list file";
  }

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;
  bool errorLinesCount() const override { return true; }
};

}  // namespace klonar::cli
