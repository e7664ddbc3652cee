#pragma once

#include "Command.h"

namespace klonar::cli {

// export: the rows of a select written to a file in one of the twelve formats of the
// grid's export dialog, streamed (one row in memory at a time, except the .xls workbook),
// under a partial name renamed into place when whole. Progress on stderr when it is a
// terminal; Ctrl+C or SIGTERM stops the export and leaves no file (exit 1).
class ExportCommand : public Command {
 public:
  std::string name() const override { return "export"; }
  std::string synopsis() const override {
    return "--database PATH --sql TEXT --format F --output FILE [OPTIONS]";
  }
  std::string summary() const override {
    return "write the rows of a select to a file (txt, csv, htm, rtf, xls, xlsx, ods, xml, json, "
           "sql, dbf, pdf)";
  }
  std::vector<OptionSpec> options() const override;
  int run(CliContext& context) override;
};

}  // namespace klonar::cli
