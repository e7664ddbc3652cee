#include "commands/GenerateCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

namespace {
constexpr long long kMostJobs = 64;
}

std::vector<OptionSpec> GenerateCommand::ownOptions() const {
  return {{.name = "jobs",
           .help = "tables copied at once, each through attachments of its own, when triggers "
                   "are switched off and foreign keys dropped (by default chosen from the "
                   "tables' sizes: big tables one after another, small ones side by side; "
                   "1: one table at a time)",
           .valueName = "N",
           .kind = ValueKind::Number}};
}

void GenerateCommand::checkOptions(const CliOptions& o) const {
  long long jobs = o.integer("jobs", 1);
  if (jobs < 1 || jobs > kMostJobs)
    usageError("generate: --jobs needs a number from 1 to " + std::to_string(kMostJobs) + ", not " +
               o.value("jobs"));
}

void GenerateCommand::execute(generation::GenDB& gen, CliContext& context) {
  const CliOptions& o = context.options();
  gen.copyJobs = static_cast<int>(o.integer("jobs", generation::GenDB::kAutoJobs));
  gen.run();
}

}  // namespace klonar::cli
