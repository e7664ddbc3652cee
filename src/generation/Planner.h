#pragma once

#include <string>

#include "generation/GenerationPlan.h"

namespace klonar::framework {
class Log;
}

namespace klonar::generation {

class CopyPlanner;
class GenDB;
class SchemaPlanner;

// The plan of a generation of the window's current project before running it: what the
// full run ("Перекачать информацию") would copy and meet, read from the metadata (the
// catalogue in the grid's order, the filters, the scripts, the options and the page
// "Пароли", as the run takes them) and from both databases, each in one read-only
// transaction. Writes nothing anywhere, moves no cursor of the window and leaves the run
// counters alone. The window must outlive the object.
class Planner {
 public:
  explicit Planner(GenDB& window) : w_(window) {}

  // A database that cannot be opened ends the plan with its failure (readable() false);
  // the cancel request of the services' events ends it as cancelled. Throws Error when the
  // metadata or a system table cannot be read.
  GenerationPlan build();

  // The "План" command: the plan built and written to the log (PlanReport).
  static GenerationPlan report(GenDB& window, framework::Log& log);
  // The plan built and given as JSON (PlanJson).
  static std::string json(GenDB& window);

 private:
  void planCatalogue(GenerationPlan& plan, CopyPlanner& copies, SchemaPlanner& schema);
  void planScripts(GenerationPlan& plan);
  GenDB& w_;
};

}  // namespace klonar::generation
