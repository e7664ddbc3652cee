#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "TerminalFilter.h"
#include "platform/LocalFileSystem.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto filter = klonar::cli::TerminalFilter::install(std::cout, 1);
  return klonar::cli::runCli(args, std::cout, std::cerr,
                             klonar::platform::LocalFileSystem::instance());
}
