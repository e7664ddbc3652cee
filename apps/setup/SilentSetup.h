#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace klonar::platform {
class FileSystem;
class MachineRegistry;
class RestartRequest;
}  // namespace klonar::platform

namespace klonar::setup::silent {

// What an unattended run works on. Everything must outlive the run.
struct SilentEnvironment {
  platform::FileSystem& fileSystem;
  platform::MachineRegistry& registry;
  platform::RestartRequest& restart;
  // The folder of the setup program and the working folder, in the system's form.
  std::string programFolder;
  std::string workingFolder;
};

// setup --help: both ways to start the program, the options of the unattended run one line
// each, the environment and the exit codes.
void printHelp(std::ostream& out);
// setup --version: "setup (Klonar) VERSION".
void printVersion(std::ostream& out);

// setup --silent [--script NAME] [--type maximal|typical|minimal|custom] [--groups ID,...]
//       [--dir VALUENAME=PATH]... [--answer yes|no] [--restart]
// Runs the setup engine as if "Далее >" were pressed on every page the script switches
// on: the type page chooses --type (maximal by default), the user page keeps the groups of
// --groups checked (all by default), the directory page takes each --dir as an edit of
// that entry, confirmed; questions get --answer (yes by default); the end page restarts
// only with --restart. Log lines go to out as they are written, message boxes to err.
// Returns 0 (installed, no errors counted and no error box shown), 3 (installed with counted
// errors or after an error box), 1 (ended by an error, or nothing installed: also when the
// checks before the copy run refused it) or 2 (bad usage, with a one-line reason on err).
int runSilentSetup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const SilentEnvironment& env);

}  // namespace klonar::setup::silent
