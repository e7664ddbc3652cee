#include "generation/CopyLine.h"

#include "generation/RunServices.h"

namespace klonar::generation {

void CopyLine::writeTo(RunServices& services) const {
  std::string text = head;
  if (number != Number::None) {
    RunCounters& c = services.counters;
    int& counter = number == Number::Error ? c.ErrorCount : c.WarningCount;
    ++counter;
    text += std::to_string(counter) + tail;
  }
  if (style == Style::Error) {
    services.logError(text);
  } else {
    services.plain(text);
  }
}

}  // namespace klonar::generation
