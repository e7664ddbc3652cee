#pragma once

#include <vector>

#include "generation/ui/ColumnSpec.h"

namespace klonar::generation::ui {

// The columns of the four grids of the generation window.
struct GenColumns {
  static const std::vector<ColumnSpec>& projects();
  static const std::vector<ColumnSpec>& catalogue();
  static const std::vector<ColumnSpec>& filters();
  static const std::vector<ColumnSpec>& scripts();
};

}  // namespace klonar::generation::ui
