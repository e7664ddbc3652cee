#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klonar::platform {

// How the started program's window is to be shown (kept for the callers' sake; programs
// started on Linux decide that themselves).
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2, Hidden = 3 };

// The exit code a process has while it still runs.
inline constexpr int kStillActive = 259;

// Splits a parameter text at blanks; double quotes group blanks into one argument and are
// dropped. No shell sees the text.
std::vector<std::string> splitParameters(std::string_view parameters);

// Starts the program (a native path) with the parameters, in the working folder (empty:
// the current one), and waits for it to end. While it runs, keepWaiting is called about
// every 10 ms: it lets the interface process its events and returns false when the
// application is terminating, which stops the waiting. Returns the program's exit code,
// kStillActive when the waiting was stopped, or -1 when the program cannot be started.
int runAndWait(const std::filesystem::path& program, std::string_view parameters,
               const std::filesystem::path& workingFolder, WindowState state,
               const std::function<bool()>& keepWaiting);

// The program of that name in the first folder of PATH that holds an executable one; empty
// when there is none.
std::filesystem::path findProgram(std::string_view name);

// Runs the program with these arguments (no shell), stdin from /dev/null, and waits for it:
// what it wrote to stdout, with its exit code in exitCode; nothing when it cannot be started.
std::optional<std::string> runAndRead(const std::filesystem::path& program,
                                      const std::vector<std::string>& args, int* exitCode);

}  // namespace klonar::platform
