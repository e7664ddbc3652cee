#pragma once

#include <filesystem>
#include <string>

#include "platform/MachineProfile.h"

namespace klonar::platform {

// The system's own form of a native path (what a file dialog returns): below the folder of
// a drive (the deepest one when several hold it) it becomes "X:\..." with "\"; any other
// path keeps its native spelling.
std::string toSystemPath(const MachineProfile& profile, const std::filesystem::path& native);

// A path as a message shows it, written one way: a native absolute path ("/home/u/x") with
// "/" throughout, any other (a drive's "C:\x", "\x", a relative one) with "\" throughout,
// so that a folder of either kind joined with the system's parts never shows both.
std::string shownPath(std::string_view path);

}  // namespace klonar::platform
