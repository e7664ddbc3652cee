#pragma once

#include <filesystem>
#include <string>

namespace klonar::test {

// A file of tests/fixtures.
std::filesystem::path fixture(const std::string& name);
// A program built into the build's bin folder.
std::filesystem::path binary(const std::string& name);
// The file in which the test harness describes the loopback server it started.
std::string serverInfoFile();
// Runs a command line through the shell; returns its exit code and stdout (+ stderr when
// mergeStderr).
int runCommand(const std::string& commandLine, std::string* output = nullptr,
               bool mergeStderr = false);

}  // namespace klonar::test
