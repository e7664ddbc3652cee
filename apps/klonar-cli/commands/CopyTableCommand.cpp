#include "commands/CopyTableCommand.h"

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "CliPrompter.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "framework/TextProgress.h"
#include "generation/CopyTable.h"
#include "generation/PasswordsPage.h"
#include "generation/RunServices.h"
#include "platform/MachineProfile.h"

namespace klonar::cli {
namespace {

void setLogin(const CliOptions& o, const std::string& prefix,
              const generation::LoginFields& defaults, db::Connection& c) {
  c.setParam("User_Name", o.value(prefix + "user", defaults.user));
  c.setParam("Password", o.value(prefix + "password", defaults.password));
  c.setParam("SQLDialect", o.value(prefix + "dialect", defaults.dialect));
  c.setParam("ServerCharSet", o.value(prefix + "charset", defaults.charset));
}

}  // namespace

std::vector<OptionSpec> CopyTableCommand::options() const {
  std::vector<OptionSpec> specs = {
      {"by", true, false, "number or name: match the fields by position or by name"},
      {"alias", true, false, "desktop database alias ([Aliases] of the machine profile)"},
      {"source", true, false, "source database file (without --alias)"},
      {"source-table", true, false, "source table name"},
      {"recipient", true, false, "recipient database file"},
      {"recipient-table", true, false, "recipient table name"},
  };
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

int CopyTableCommand::run(CliContext& context) {
  const CliOptions& o = context.options();
  std::string by = o.choice("by", {"number", "name"}, "");
  if (by.empty()) usageError("option --by is required");
  generation::CopyTableFields fields;
  fields.edAlias = o.value("alias");
  fields.feSource = o.value("source");
  fields.edSource = o.required("source-table");
  fields.feRecipient = o.required("recipient");
  fields.edRecipient = o.required("recipient-table");
  if (text::trim(fields.edAlias).empty() && fields.feSource.empty())
    usageError("option --source is required without --alias");

  bool terminal = CliLog::stderrIsTerminal();
  CliLog log(context.out(), context.err(), terminal);
  CliPrompter prompter(context.err(), framework::Answer::No);
  CliEvents events;
  generation::RunServices services(log, prompter, events, context.fileSystem());
  platform::MachineProfile profile = platform::MachineProfile::load();
  generation::LoginFields defaults = generation::PasswordsPage::defaultLogin(profile);
  setLogin(o, "source-", defaults, services.cnSource);
  setLogin(o, "recipient-", defaults, services.cnRecipient);

  generation::CopyTable window(services, profile);
  window.fields = fields;
  if (terminal) {
    window.createProgress = [&]() -> std::unique_ptr<framework::Progress> {
      return std::make_unique<framework::TextProgress>(&context.err(), &events);
    };
  }
  if (by == "number") {
    window.CopyByNumber();
  } else {
    window.CopyByName();
  }
  return Exit::kOk;
}

}  // namespace klonar::cli
