#include "commands/LoginOptions.h"

#include "generation/PasswordsPage.h"

namespace klonar::cli {

std::vector<OptionSpec> loginOptionSpecs() {
  std::vector<OptionSpec> specs;
  for (const char* side : {"source-", "recipient-"})
    for (OptionSpec& o : loginOptionSpecs(side))
      specs.push_back(std::move(o));
  return specs;
}

std::vector<OptionSpec> loginOptionSpecs(const std::string& s) {
  std::vector<OptionSpec> specs;
  specs.push_back({.name = s + "user", .help = "user name (default SYSDBA)", .valueName = "NAME"});
  specs.push_back({.name = s + "password",
                   .help = "password (default: $ISC_PASSWORD, else the server's default)",
                   .valueName = "TEXT"});
  specs.push_back({.name = s + "dialect",
                   .help = "SQL dialect (default 1)",
                   .valueName = "N",
                   .kind = ValueKind::Number});
  specs.push_back(
      {.name = s + "charset", .help = "character set (default none)", .valueName = "NAME"});
  return specs;
}

void applyLoginOptions(const CliOptions& o, const std::string& prefix,
                       generation::LoginFields& login) {
  if (o.has(prefix + "user")) login.user = o.value(prefix + "user");
  if (o.has(prefix + "password")) login.password = o.value(prefix + "password");
  if (o.has(prefix + "dialect")) login.dialect = o.value(prefix + "dialect");
  if (o.has(prefix + "charset")) login.charset = o.value(prefix + "charset");
}

}  // namespace klonar::cli
