#pragma once

#include <string>
#include <vector>

namespace klonar::test {

// Runs a Python script with Debian's interpreter (where the readers of python3-xlrd,
// python3-openpyxl and python3-odf are installed), the arguments after it; its stdout.
// A script that fails is a failed test (with its stderr in the message) and gives "".
std::string runPython(const std::string& script, const std::vector<std::string>& args = {});

}  // namespace klonar::test
