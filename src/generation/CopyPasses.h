#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::generation {

// The copies a run makes of one catalogue row, which the plan predicts one by one.
class CopyPasses {
 public:
  // The filter of every copy of a row, in TABLEFILTERID order: nothing when the row is not
  // used (trimmed ISISPOLZ other than "Y"); one empty filter when it has no filter rows;
  // else one copy per filter row.
  static std::vector<std::string> filters(std::string_view used,
                                          const std::vector<std::string>& filterRows);
};

}  // namespace klonar::generation
