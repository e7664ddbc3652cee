#include "commands/LoginOptions.h"

#include "generation/PasswordsPage.h"

namespace klonar::cli {

std::vector<OptionSpec> loginOptionSpecs() {
  std::vector<OptionSpec> specs;
  for (const char* side : {"source-", "recipient-"}) {
    std::string s = side;
    specs.push_back({s + "user", true, false, "user name (default SYSDBA)"});
    specs.push_back({s + "password", true, false,
                     "password (default: $ISC_PASSWORD, else the server's default)"});
    specs.push_back({s + "dialect", true, false, "SQL dialect (default 1)"});
    specs.push_back({s + "charset", true, false, "character set (default none)"});
  }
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
