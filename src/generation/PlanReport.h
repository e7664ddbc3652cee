#pragma once

namespace klonar::framework {
class Log;
}

namespace klonar::generation {

struct GenerationPlan;

// A plan as a person reads it, written to a log: the databases, one aligned line per copy
// with the rows, errors and warnings it would give and an indented line per column or
// note, the objects made, the foreign keys dropped and re-created, the scripts with
// whether they are there, and the two predicted counters. Lines that predict an error, a
// warning or lost data are error lines (bold italic); the log's style is put back.
class PlanReport {
 public:
  static void write(const GenerationPlan& plan, framework::Log& log);
};

}  // namespace klonar::generation
