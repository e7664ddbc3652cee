#pragma once

#include <string_view>

namespace klonar::platform {
class FileSystem;
}

namespace klonar::install {

// Creates or overwrites the shell link file linkFile (a system path) that starts target,
// with the arguments, description and working folder given (empty ones are left out). The
// folder of the link file is not created. Throws Error (kind FileError) with the system's
// reason when the file cannot be written.
void createShortcut(platform::FileSystem& fs, std::string_view target, std::string_view linkFile,
                    std::string_view description, std::string_view arguments,
                    std::string_view workingFolder);

}  // namespace klonar::install
