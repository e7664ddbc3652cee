#include "SilentFailure.h"

#include <ostream>

#include "TerminalFilter.h"
#include "base/Error.h"

namespace klonar::setup::silent {

int reportFailure(std::ostream& err, const Error& e) {
  if (e.kind() == ErrorKind::Usage) {
    err << "setup: " << cli::TerminalFilter::shown(err, e.message())
        << " (setup --help shows the usage)\n";
    return 2;
  }
  err << cli::TerminalFilter::shown(err, e.text()) << "\n";
  return 1;
}

}  // namespace klonar::setup::silent
