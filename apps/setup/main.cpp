#include <QApplication>
#include <algorithm>
#include <iostream>

#include "SilentSetup.h"
#include "SilentUninstall.h"
#include "TerminalFilter.h"
#include "framework/ui/RussianInterface.h"
#include "platform/LocalFileSystem.h"
#include "platform/MachineRegistry.h"
#include "platform/PartialFileGuard.h"
#include "platform/SystemInfo.h"
#include "platform/SystemPath.h"
#include "platform/SystemRestart.h"
#include "setup/wizard/SetupProgram.h"

// The setup program: the wizard without arguments, the unattended run with --silent, the
// undoing of an installation with --uninstall; --help and --version need no display.
int main(int argc, char** argv) {
  using namespace klonar;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto given = [&](const char* a) { return std::find(args.begin(), args.end(), a) != args.end(); };
  if (given("--help") || given("-h")) {
    setup::silent::printHelp(std::cout);
    return 0;
  }
  if (given("--version")) {
    setup::silent::printVersion(std::cout);
    return 0;
  }
  platform::LocalFileSystem& fs = platform::LocalFileSystem::instance();
  platform::MachineRegistry registry = platform::MachineRegistry::local(fs.profile());
  platform::SystemRestart restart;
  platform::PartialFileGuard::removeOnSignals();
  setup::silent::SilentEnvironment env{
      fs, registry, restart, platform::toSystemPath(fs.profile(), platform::programFolder()),
      platform::toSystemPath(fs.profile(), std::filesystem::current_path())};
  if (given("--uninstall")) {
    auto filter = cli::TerminalFilter::install(std::cout, 1);
    return setup::silent::runUninstall(args, std::cout, std::cerr, env);
  }
  if (given("--silent")) {
    auto filter = cli::TerminalFilter::install(std::cout, 1);
    return setup::silent::runSilentSetup(args, std::cout, std::cerr, env);
  }
  if (!args.empty()) {
    std::cerr << "setup: the wizard takes no arguments (setup --help shows the usage)\n";
    return 2;
  }
  QApplication app(argc, argv);
  framework::ui::RussianInterface::install(app);
  return setup::wizard::runSetupWizard(fs, registry, restart);
}
