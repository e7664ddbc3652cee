#include "commands/CopyTableCommand.h"

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "CliPrompter.h"
#include "base/Text.h"
#include "commands/LoginOptions.h"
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
  generation::LoginFields login = defaults;
  applyLoginOptions(o, prefix, login);
  c.setParam("User_Name", login.user);
  c.setParam("Password", login.password);
  c.setParam("SQLDialect", login.dialect);
  c.setParam("ServerCharSet", login.charset);
}

}  // namespace

std::vector<OptionSpec> CopyTableCommand::options() const {
  std::vector<OptionSpec> specs = {
      {.name = "by",
       .help = "match the fields by position or by name",
       .kind = ValueKind::Choice,
       .choices = {"number", "name"},
       .required = true},
      {.name = "alias",
       .help = "desktop database alias ([Aliases] of the machine profile)",
       .valueName = "A"},
      {.name = "source",
       .help = "source database (without --alias)",
       .valueName = "PATH",
       .kind = ValueKind::File},
      {.name = "source-table", .help = "source table name", .valueName = "T", .required = true},
      {.name = "recipient",
       .help = "recipient database",
       .valueName = "PATH",
       .kind = ValueKind::File,
       .required = true},
      {.name = "recipient-table",
       .help = "recipient table name",
       .valueName = "T",
       .required = true},
  };
  for (const OptionSpec& o : loginOptionSpecs())
    specs.push_back(o);
  return specs;
}

int CopyTableCommand::run(CliContext& context) {
  const CliOptions& o = context.options();
  std::string by = o.value("by");
  generation::CopyTableFields fields;
  fields.alias = o.value("alias");
  fields.sourceDatabase = o.value("source");
  fields.sourceTable = o.required("source-table");
  fields.recipientDatabase = o.required("recipient");
  fields.recipientTable = o.required("recipient-table");
  if (text::trim(fields.alias).empty() && fields.sourceDatabase.empty())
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

  generation::CopyTable copy(services, profile);
  copy.fields = fields;
  if (terminal) {
    copy.createProgress = [&]() -> std::unique_ptr<framework::Progress> {
      return std::make_unique<framework::TextProgress>(&context.err(), &events);
    };
  }
  if (by == "number") {
    copy.copyByNumber();
  } else {
    copy.copyByName();
  }
  // A copy stopped by Ctrl+C or SIGTERM is not a finished one.
  return events.cancelled() ? Exit::kError : Exit::kOk;
}

}  // namespace klonar::cli
