#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "SilentSetup.h"

namespace klonar::setup::silent {

// The options of the uninstall run as setup --help lists them.
void printUninstallOptions(std::ostream& out);

// setup --uninstall [--dir INSTALLDIR] [--script NAME]
// Undoes the installation whose manifest ("<name>.iu.manifest") lies in INSTALLDIR, by
// default the working folder (--script chooses among several by the script's name); an
// installation ended half-way there is undone first, by its journal ("<name>.iu.journal"),
// and one ended while it made INSTALLDIR itself by removing what it had begun. A folder a
// setup program is installing into is refused. Log lines go to out, messages to err.
// Returns 0 (everything the installation wrote is gone), 3 (something was kept, refused or
// could not be removed), 1 (no manifest there: nothing to do, or an installation that left
// only its ".iu" list; or the folder is being installed into) or 2 (bad usage, with a
// one-line reason on err).
int runUninstall(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const SilentEnvironment& env);

}  // namespace klonar::setup::silent
