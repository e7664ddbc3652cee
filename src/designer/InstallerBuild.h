#pragma once

#include <string>
#include <vector>

#include "designer/BuildResult.h"
#include "install_common/ScriptWriter.h"
#include "platform/DigestPool.h"

namespace klonar::framework {
class Events;
class Log;
class Prompter;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::designer {

class InstallerQueries;

// One installer build of InstallerBuilder, from the script's first line to the end line of
// the log: the installer root, the payload and the script. Used only by InstallerBuilder;
// every object given to it must outlive run().
class InstallerBuild {
 public:
  struct Services {
    platform::FileSystem& fs;
    framework::Prompter& prompter;
    framework::Events& events;
    framework::Log& log;
  };

  // designerFolder is P; scriptName the project's file name (".isr" is added when it has
  // no extension).
  InstallerBuild(Services services, InstallerQueries& queries, std::string designerFolder,
                 std::string scriptName);

  // The build, ended by the line "Количество ошибок: N"; when N > 0, an error box says so
  // (unless one has told the reason already). A project without a file name is refused
  // before anything is written.
  BuildResult run();

 private:
  // The build itself, between the first and the end line.
  void build();
  // Why a row's source cannot be copied, in a sentence ("" when it can be tried): a name
  // not given, nothing there, a file where a folder is expected or the other way round.
  std::string sourceProblem(const std::string& source, bool file) const;
  void writeGeneralInformation();
  // The number of copy steps (module-file rows and copy-file rows) is the overall maximum.
  void countCopies();
  void writeDirectories();
  void copyModules();
  void copyFiles();
  void writeGroups();
  void writeDialogs();
  void writeMenus();
  void writeIniFiles();
  void saveScript();
  // The checksum list of everything this build put into the payload, beside the script.
  void writeChecksums();
  // Runs one copy of a file (file) or folder; on failure logs why and "Файл <source> не
  // скопирован".
  template <typename Copy>
  bool tryCopy(const std::string& source, bool file, Copy copy);
  void breathe();
  // The bars hidden and the last line, "Количество ошибок: N" in bold.
  void logErrorCount();

  Services s_;
  InstallerQueries& q_;
  std::string scriptName_;
  install::ScriptWriter script_;
  BuildResult result_;
  // The files and folders this build wrote into the payload, in the system's form.
  std::vector<std::string> payloadPaths_;
  // The digests of what the build wrote, hashed as it was written, for the checksum list.
  platform::DigestPool digests_;
};

}  // namespace klonar::designer
