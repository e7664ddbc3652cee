// klonar-reader: the reader of the old database during a generation run. klonar and
// klonar-cli start it with the sessions it serves as the descriptors from 3 on
// (SourceReader); it is not meant to be run by hand.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "generation/SourceReader.h"

namespace {

int usage() {
  std::fputs(
      "klonar-reader: reads the old database of a generation run for klonar and klonar-cli, "
      "which start it; it is not run by hand.\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int sessions = 0;
  long parent = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--sessions") sessions = std::atoi(argv[i + 1]);
    if (option == "--parent") parent = std::atol(argv[i + 1]);
  }
  if (sessions < 1 || parent <= 0) return usage();
  // The reader ends with the copy that started it, however the copy ends.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != static_cast<pid_t>(parent)) return 1;
  std::vector<int> fds;
  for (int i = 0; i < sessions; ++i)
    fds.push_back(3 + i);
  klonar::generation::SourceReader::serve(fds);
  return 0;
}
