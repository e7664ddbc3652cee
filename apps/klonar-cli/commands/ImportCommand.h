#pragma once

#include "Command.h"

namespace klonar::cli {

// import: the rows of a file (csv or text, xlsx, dbf, xml data packet) inserted into a
// table in one transaction, file columns to table columns by name. A refused row is logged
// with its line and values and skipped (or, with --stop-on-error, ends the import with
// nothing loaded); the end says how many rows went in and how many were refused (exit 3
// when some were). Ctrl+C or SIGTERM rolls the import back (exit 1).
class ImportCommand : public Command {
 public:
  std::string name() const override { return "import"; }
  std::string synopsis() const override {
    return "--database PATH --table NAME --format F --input FILE [OPTIONS]";
  }
  std::string summary() const override {
    return "load the rows of a file (csv, xlsx, dbf, xml) into a table in one transaction";
  }
  std::vector<OptionSpec> options() const override;
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
