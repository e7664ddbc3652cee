#include "commands/PlanCommand.h"

#include <ostream>

#include "CliContext.h"
#include "generation/GenDB.h"
#include "generation/GenerationPlan.h"
#include "generation/PlanJson.h"
#include "generation/PlanReport.h"
#include "generation/Planner.h"

namespace klonar::cli {

std::vector<OptionSpec> PlanCommand::options() const {
  std::vector<OptionSpec> specs;
  for (const OptionSpec& o : GenerationCommand::options())
    if (o.name != "save-options") specs.push_back(o);
  specs.push_back({"json", false, false, "the plan as JSON instead of the report"});
  return specs;
}

int PlanCommand::run(CliContext& context) {
  code_ = Exit::kOk;
  int rc = GenerationCommand::run(context);
  return rc == Exit::kOk ? code_ : rc;
}

void PlanCommand::execute(generation::GenDB& gen, CliContext& context) {
  generation::GenerationPlan plan = generation::Planner(gen).build();
  if (context.options().has("json"))
    context.out() << generation::PlanJson::build(plan);
  else
    generation::PlanReport::write(plan, gen.services().log());
  code_ = !plan.readable() ? Exit::kError : plan.hasProblems() ? Exit::kCounted : Exit::kOk;
}

}  // namespace klonar::cli
