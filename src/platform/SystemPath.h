#pragma once

#include <filesystem>
#include <string>

#include "platform/MachineProfile.h"

namespace klonar::platform {

// The system's own form of a native path (what a file dialog returns): below the folder of
// a drive (the deepest one when several hold it) it becomes "X:\..." with "\"; any other
// path keeps its native spelling.
std::string toSystemPath(const MachineProfile& profile, const std::filesystem::path& native);

}  // namespace klonar::platform
