#include "commands/SampleCommand.h"

#include <filesystem>
#include <ostream>

#include "CliContext.h"
#include "db/Connection.h"
#include "generation/PasswordsPage.h"
#include "generation/SampleProject.h"
#include "platform/MachineProfile.h"

namespace klonar::cli {

int SampleCommand::run(CliContext& context) {
  auto metadata = context.openMetadata();
  generation::SampleProject sample(
      (std::filesystem::path(context.dataFolder()) / "sample").string());
  bool again = sample.exists(*metadata, context.fileSystem());
  // The sample's databases are made with the login a generation run uses by default.
  generation::LoginFields login =
      generation::PasswordsPage::defaultLogin(platform::MachineProfile::load());
  db::ConnectionParams owner;
  owner.user = login.user;
  owner.password = login.password;
  int id = sample.build(*metadata, owner, context.fileSystem());
  context.out() << "Sample project " << id << (again ? " rebuilt" : " built") << " in "
                << sample.folder() << ": " << generation::SampleProject::kName << "\n";
  return Exit::kOk;
}

}  // namespace klonar::cli
