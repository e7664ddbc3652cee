#pragma once

#include <iosfwd>

namespace klonar {
class Error;
}

namespace klonar::setup::silent {

// How an unattended run (an install or an uninstall) that ended by an error reports it: a
// usage error as one line pointing at setup --help, exit code 2; any other error as its
// text, exit code 1. Returns the exit code.
int reportFailure(std::ostream& err, const Error& e);

}  // namespace klonar::setup::silent
