#include "support/Readers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/TempFolder.h"
#include "support/TestPaths.h"

namespace klonar::test {

std::string runPython(const std::string& script, const std::vector<std::string>& args) {
  platform::TempFolder dir;
  std::filesystem::path file = dir.path() / "reader.py";
  std::ofstream(file) << script;
  std::string line = "/usr/bin/python3 '" + file.string() + "'";
  for (const std::string& a : args)
    line += " '" + a + "'";
  std::filesystem::path err = dir.path() / "stderr";
  std::string out;
  int rc = runCommand(line + " 2>'" + err.string() + "'", &out);
  if (rc != 0) {
    std::ifstream in(err);
    std::string why((std::istreambuf_iterator<char>(in)), {});
    ADD_FAILURE() << "the reader failed (" << rc << "):\n" << why;
    return {};
  }
  return out;
}

}  // namespace klonar::test
