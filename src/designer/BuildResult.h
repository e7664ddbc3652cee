#pragma once

#include <string>

namespace klonar::designer {

// What one call of buildInstaller did.
struct BuildResult {
  enum class Status {
    Saved,        // the script was written (rows that failed to copy are left out of it)
    RootFailed,   // the installer root could not be created: nothing was written
    NotSelected,  // no project was selected and the selection was not confirmed
    Busy,         // another build was running: nothing was done
    NoFileName,   // the project has no file name for its script: nothing was written
  };
  Status status = Status::NotSelected;
  // Module-file and copy-file rows whose copy failed (each is missing from the script).
  int failedRows = 0;
  // What the build could not do, as its last log line counts it: the failed rows, the
  // single files and folders a folder copy could not make, a checksum list not written, an
  // installer root not made, a project without a file name.
  int errorCount = 0;
  // The installer root, the payload folder and the script, in the system's path form.
  std::string rootFolder;
  std::string payloadFolder;
  std::string scriptPath;
  // The payload's checksum list beside the script; empty when it could not be written.
  std::string checksumsPath;
};

}  // namespace klonar::designer
