#pragma once

#include <vector>

#include "CliOptions.h"

namespace klonar::cli {

// The options of text files shared by export and import: --csv-separator, --csv-quote,
// --encoding, --no-header.
std::vector<OptionSpec> textFileOptionSpecs();
// The separator and quote they name.
char separatorOf(const CliOptions& options);
char quoteOf(const CliOptions& options);
bool utf8Of(const CliOptions& options);

}  // namespace klonar::cli
