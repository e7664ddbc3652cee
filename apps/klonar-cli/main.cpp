#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "platform/LocalFileSystem.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return klonar::cli::runCli(args, std::cout, std::cerr,
                             klonar::platform::LocalFileSystem::instance());
}
