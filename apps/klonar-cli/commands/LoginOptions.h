#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"

namespace klonar::generation {
struct LoginFields;
}

namespace klonar::cli {

// The logins of the old and new databases on the command line: --source-user,
// --source-password, --source-dialect, --source-charset and the same with --recipient-.
std::vector<OptionSpec> loginOptionSpecs();
// The same four for one database, with its prefix ("database-").
std::vector<OptionSpec> loginOptionSpecs(const std::string& prefix);
// Puts the options given with the prefix ("source-" or "recipient-") over login.
void applyLoginOptions(const CliOptions& options, const std::string& prefix,
                       generation::LoginFields& login);

}  // namespace klonar::cli
