#include "commands/LoginCommand.h"

#include <ostream>

#include "CliContext.h"
#include "CliPrompter.h"
#include "shell/LoginSequence.h"
#include "shell/ShellSession.h"

namespace klonar::cli {

int LoginCommand::run(CliContext& context) {
  CliPrompter prompter(context.err(), framework::Answer::No);
  shell::ShellSession session;
  shell::LoginSequence login(session, prompter, context.fileSystem(), context.listFile());
  shell::LoginSequence::Result result =
      login.run(context.user(), context.password(), context.rights());

  std::ostream& out = context.out();
  const shell::TDBInfo& db = session.DBInfo;
  const std::pair<const char*, const std::string*> entry[] = {
      {"RootPath", &db.RootPath},
      {"PathDB", &db.PathDB},
      {"InterBaseFolder", &db.InterBaseFolder},
      {"IBServerName", &db.IBServerName},
      {"MetaDataFileName", &db.MetaDataFileName},
      {"IniDataBase", &db.IniDataBase},
      {"FoneMusic", &db.FoneMusic},
      {"HelpDir", &db.HelpDir},
      {"MainHelpFile", &db.MainHelpFile},
      {"SkinFolder", &db.SkinFolder},
      {"MetaDataSys", &db.MetaDataSys},
  };
  for (const auto& [name, value] : entry)
    out << name << "=" << *value << "\n";
  const shell::TUserProg& user = session.UserProg;
  out << "UserName=" << user.UserName << "\n"
      << "DBUserName=" << user.DBUserName << "\n"
      << "Rights=" << user.Rights << "\n";
  if (!result.connected) return Exit::kError;
  out << "Connect Ok\n";
  return Exit::kOk;
}

}  // namespace klonar::cli
