#pragma once

#include "commands/GenerationCommand.h"

namespace klonar::cli {

// plan: what the full generation run of the project would do, read from both databases
// without writing anything: a report on stdout, or JSON with --json. Exit 0 when it
// predicts nothing to worry about, 3 when it predicts errors, warnings, tables that do
// not open, cut values or missing scripts, 1 when a database cannot be read. Takes the
// options of generate except --save-options (a plan writes nothing anywhere).
class PlanCommand : public GenerationCommand {
 public:
  std::string name() const override { return "plan"; }
  std::string synopsis() const override { return "--project ID [--json]"; }
  std::string summary() const override {
    return "the plan of the generation run before running it: rows, warnings and errors "
           "predicted per table, objects, foreign keys, scripts (writes nothing)";
  }
  std::vector<OptionSpec> options() const override;
  int run(CliContext& context) override;

 protected:
  void execute(generation::GenDB& gen, CliContext& context) override;

 private:
  int code_ = Exit::kOk;
};

}  // namespace klonar::cli
