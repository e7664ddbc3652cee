#pragma once

#include <string>

namespace klonar::generation {

struct GenerationPlan;

// A plan as JSON for a pipeline: one object with the project and databases, "copies"
// (per table and filter: rows, errors, warnings, changed values, columns, notes),
// "objects", "foreign_keys", "scripts", "counters" ({"errors", "warnings"}) and
// "problems". Names of kinds are lower-case English words; texts are UTF-8.
class PlanJson {
 public:
  static std::string build(const GenerationPlan& plan);
};

}  // namespace klonar::generation
