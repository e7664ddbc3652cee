#pragma once

namespace klonar::generation {

// The three run counters shared by every generation command. They start at zero with
// resetRun and only grow until the next one; commands report them at their end.
struct RunCounters {
  int ErrorCount = 0;        // records not appended or stored, keys not re-created...
  int WarningCount = 0;      // field values that could not be assigned in the recipient
  int ScriptErrorCount = 0;  // failed statements of the schema and script steps

  void reset() { ErrorCount = WarningCount = ScriptErrorCount = 0; }
  bool any() const { return ErrorCount > 0 || WarningCount > 0 || ScriptErrorCount > 0; }
};

}  // namespace klonar::generation
