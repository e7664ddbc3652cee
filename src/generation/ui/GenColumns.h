#pragma once

#include <vector>

#include "generation/ui/ColumnDef.h"

namespace klonar::generation::ui {

// The columns of the four grids of the generation window.
struct GenColumns {
  static const std::vector<ColumnDef>& projects();
  static const std::vector<ColumnDef>& catalogue();
  static const std::vector<ColumnDef>& filters();
  static const std::vector<ColumnDef>& scripts();
};

}  // namespace klonar::generation::ui
