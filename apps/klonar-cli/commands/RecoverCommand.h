#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// recover: puts the project's new database back from the journal that a generation or an
// import left unfinished (killed, or cut off by a power cut), without running anything
// else: every key re-created, trigger and index switched on, generator set and the forced
// writes switched on, each step logged. What it cannot restore is appended to the restore
// script (--restore-script FILE); the journal then stays for the next try. Refused, like
// a run, while another run holds the database.
class RecoverCommand : public GenerationCommand {
 public:
  std::string name() const override { return "recover"; }
  std::string summary() const override {
    return "restore the new database from an unfinished run's journal, without running";
  }

 protected:
  bool writesRestoreScript() const override { return true; }
  bool errorLinesCount() const override { return true; }
  void execute(generation::GenDB& gen, CliContext& context) override;
};

}  // namespace klonar::cli
