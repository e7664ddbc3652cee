#pragma once

#include <exception>

namespace klonar::generation {

// Ends a generation run early: the user asked it to stop, or a fault of a connection or of
// the new database's file makes every further step fail the same way. RunServices throws
// it once the cause is logged; the run's restore phase catches it (FullRun). It is not an
// Error, so that no guarded step on the way takes it for a failure of its own.
class RunHalt : public std::exception {
 public:
  const char* what() const noexcept override { return "generation run halted"; }
};

}  // namespace klonar::generation
