#pragma once

#include "Command.h"

namespace klonar::generation {
class GenDB;
struct GenerationOptions;
}  // namespace klonar::generation

namespace klonar::cli {

// The base of the generation window's commands: every one works on one project
// (--project ID) of the metadata database, with the logins of the page "Пароли"
// (--source-user, --source-password, --source-dialect, --source-charset and the same with
// --recipient-), the window's options (--set NAME=on|off; the kept ones start from the
// per-user store, --options-file, and are saved back with --save-options) and answers to
// questions (--answer yes|no|cancel, default no); the commands that load the new database
// take --forced-writes on|off (the window's check box cbForcedWrites) and, with the commands
// that recover the new database, --restore-script FILE. The run journals and the restore
// script are kept beside the options file. The log goes to stdout line by line;
// the exit code is 3 when any run counter is above zero (or, for the commands that say
// so, when any error line was logged).
class GenerationCommand : public Command {
 public:
  std::vector<OptionSpec> options() const override;
  int run(CliContext& context) override;

 protected:
  // The command's own options beside the shared ones.
  virtual std::vector<OptionSpec> ownOptions() const { return {}; }
  // Checks what the parser cannot (a range), before anything is opened; throws the usage
  // error.
  virtual void checkOptions(const CliOptions& options) const {}
  // The command loads rows into the new database (the run, the imports): it takes
  // --forced-writes on|off, whether the new database keeps writing synchronously meanwhile.
  virtual bool loadsRecipient() const { return false; }
  // The command writes what it could not restore to the restore script: it takes
  // --restore-script FILE (by default klonar-restore.sql beside the options file).
  virtual bool writesRestoreScript() const { return loadsRecipient(); }
  // Checks the window's options as the store and --set make them, before anything is
  // opened; throws the usage error when the command could do nothing with them.
  virtual void checkWindowOptions(const generation::GenerationOptions& options) const {}
  // The command itself on the window with its project current.
  virtual void execute(generation::GenDB& gen, CliContext& context) = 0;
  // Whether an error line that no counter took (a table that did not open) makes the exit
  // code 3 as well.
  virtual bool errorLinesCount() const { return false; }
  // The single positional argument, checked against the command's arguments().
  static std::string positional(CliContext& context);
};

}  // namespace klonar::cli
