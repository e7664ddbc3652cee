#include "generation/CopyPasses.h"

#include "base/Text.h"

namespace klonar::generation {

std::vector<std::string> CopyPasses::filters(std::string_view used,
                                             const std::vector<std::string>& filterRows) {
  if (text::trim(used) != "Y") return {};
  if (filterRows.empty()) return {std::string()};
  return filterRows;
}

}  // namespace klonar::generation
