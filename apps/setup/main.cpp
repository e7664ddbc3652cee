#include <QApplication>
#include <algorithm>
#include <iostream>

#include "SilentSetup.h"
#include "framework/ui/RussianInterface.h"
#include "platform/LocalFileSystem.h"
#include "platform/MachineRegistry.h"
#include "platform/SystemInfo.h"
#include "platform/SystemPath.h"
#include "platform/SystemRestart.h"
#include "setup/wizard/SetupProgram.h"

// The setup program: the wizard without arguments, the unattended run with --silent.
int main(int argc, char** argv) {
  using namespace klonar;
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::LocalFileSystem& fs = platform::LocalFileSystem::instance();
  platform::MachineRegistry registry = platform::MachineRegistry::local(fs.profile());
  platform::SystemRestart restart;
  if (std::find(args.begin(), args.end(), "--silent") != args.end())
    return setup::silent::runSilentSetup(
        args, std::cout, std::cerr,
        {fs, registry, restart, platform::toSystemPath(fs.profile(), platform::programFolder()),
         platform::toSystemPath(fs.profile(), std::filesystem::current_path())});
  if (!args.empty()) {
    std::cerr << "setup: the wizard takes no arguments\n" << setup::silent::silentUsage() << "\n";
    return 2;
  }
  QApplication app(argc, argv);
  framework::ui::RussianInterface::install(app);
  return setup::wizard::runSetupWizard(fs, registry, restart);
}
