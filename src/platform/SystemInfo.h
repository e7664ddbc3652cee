#pragma once

#include <filesystem>
#include <string>

namespace klonar::platform {

// The name of the user logged on to the system (at most 260 characters); empty when it
// cannot be read.
std::string networkUserName();
// The running program's executable and its folder.
std::filesystem::path programPath();
std::filesystem::path programFolder();
// The executable's file name without folder.
std::string programFileName();

}  // namespace klonar::platform
