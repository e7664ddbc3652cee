#include "generation/GenerationPlan.h"

namespace klonar::generation {

long long GenerationPlan::errorCount() const {
  long long n = 0;
  for (const Copy& c : copies)
    n += c.errors;
  for (const Object& o : objects)
    n += o.kind == Object::Kind::Error ? 1 : 0;
  return n;
}

long long GenerationPlan::warningCount() const {
  long long n = 0;
  for (const Copy& c : copies)
    n += c.warnings;
  return n;
}

bool GenerationPlan::scriptMissing(const Script& s) const {
  return syncScripts ? !s.fileExists : s.textEmpty;
}

bool GenerationPlan::scriptProblem(const Script& s) const {
  return s.when == Script::When::Never || scriptMissing(s);
}

bool GenerationPlan::hasProblems() const {
  if (errorCount() > 0 || warningCount() > 0) return true;
  for (const Copy& c : copies)
    if (c.open != Copy::Open::Yes || c.changed > 0) return true;
  if (scriptsOn) {
    for (const Script& s : scripts)
      if (scriptProblem(s)) return true;
  }
  return false;
}

}  // namespace klonar::generation
