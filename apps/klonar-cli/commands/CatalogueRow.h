#pragma once

#include <vector>

#include "CliOptions.h"

namespace klonar::generation {
class GenDB;
}

namespace klonar::cli {

class CliContext;

// The --table NAME option of the commands that work on one catalogue row.
std::vector<OptionSpec> tableOption();
// Makes the catalogue row of --table (TABLENAME, letter case ignored) current; a table the
// catalogue lacks throws Error.
void selectCatalogueRow(generation::GenDB& gen, CliContext& context);

}  // namespace klonar::cli
