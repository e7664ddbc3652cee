#include "commands/DatabaseLogin.h"

#include "commands/LoginOptions.h"
#include "db/Connection.h"
#include "generation/PasswordsPage.h"
#include "platform/MachineProfile.h"

namespace klonar::cli {

std::vector<OptionSpec> databaseOptionSpecs() {
  std::vector<OptionSpec> specs = {{.name = "database",
                                    .help = "the database (a file, or host:path)",
                                    .valueName = "PATH",
                                    .kind = ValueKind::File,
                                    .required = true}};
  for (OptionSpec& o : loginOptionSpecs("database-"))
    specs.push_back(std::move(o));
  return specs;
}

std::unique_ptr<db::Connection> openDatabase(const CliOptions& o) {
  generation::LoginFields login =
      generation::PasswordsPage::defaultLogin(platform::MachineProfile::load());
  applyLoginOptions(o, "database-", login);
  auto c = std::make_unique<db::Connection>();
  c->setParam("Database", o.required("database"));
  c->setParam("User_Name", login.user);
  c->setParam("Password", login.password);
  c->setParam("SQLDialect", login.dialect);
  c->setParam("ServerCharSet", login.charset);
  c->open();
  return c;
}

}  // namespace klonar::cli
