// klonar: the designer. Without arguments it does the start-up and runs until the main
// window closes or the login's "Выход" ends it. --help and --version need no display.
#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "base/Version.h"
#include "db/SignalShutdown.h"
#include "designer/ui/SetupCommands.h"
#include "framework/ui/RussianInterface.h"
#include "generation/ui/GenerationCommands.h"
#include "platform/DataFolder.h"
#include "platform/StopSignals.h"
#include "shell/ui/KlonarShell.h"

namespace {

void printHelp() {
  std::cout
      << "Usage: klonar [OPTION]\n"
         "The designer of the Klonar toolkit: generation projects that copy the data of an\n"
         "old database into a newly built one, update files, and installation projects from\n"
         "which it builds installers. It opens its main window and asks for a login to the\n"
         "metadata database named by the default entry of its database list.\n"
         "\nOptions:\n"
         "  --help       print this help\n"
         "  --version    print the version and the data folder in use\n"
         "\nFiles:\n"
         "  klonar.ini   the database list in the data folder (\"&Базы данных\" in the login\n"
         "               edits it); the other files lie beside it\n"
         "  klonar.dsk   the desktop settings and the login's remembered choices\n"
         "  klonar.psw   the saved login, only when \"Сохранять пароль\" is ticked\n"
         "  klonar.dfm   the menu and tool bar layout\n"
         "  Installs     the installers it builds\n"
         "\nEnvironment:\n"
         "  KLONAR_HOME      the data folder (default: beside the program, or\n"
         "                   $XDG_DATA_HOME/klonar, else ~/.local/share/klonar, when the\n"
         "                   program's folder is not its own to write, as when installed)\n"
         "  KLONAR_MACHINE   the machine profile (default: ~/.config/klonar/machine.ini)\n";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printHelp();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "klonar (Klonar) " << klonar::version() << "\n"
                << klonar::platform::DataFolder::of().describe() << "\n";
      return 0;
    }
  }
  // Ctrl+C or SIGTERM (a logout, a kill) stops a running command at its next safe point,
  // where it finishes its work (a generation re-creates the keys it dropped and switches
  // triggers and indexes back on); then the program ends with exit code 1. A second signal
  // ends it at once. The Firebird client library must not shut the connections down first.
  klonar::platform::StopSignals stop(
      "klonar: получен сигнал остановки; повторный сигнал завершит программу сразу\n");
  klonar::db::refuseSignalShutdown();
  QApplication app(argc, argv);
  QTimer stopWatch;
  QObject::connect(&stopWatch, &QTimer::timeout, [] {
    if (klonar::platform::StopSignals::requested()) QCoreApplication::exit(1);
  });
  stopWatch.start(200);
  klonar::framework::ui::RussianInterface::install(app);
  // Ties the windows to the desktop entry the package installs.
  QApplication::setDesktopFileName("org.klonar.Klonar");
  klonar::shell::ui::KlonarShell::Options options;
  // The parts behind the commands of "Репликация" and "Инсталляция": once the first login
  // has created the action module, each gives it the connections and services its
  // commands share and the commands their windows. The shell itself knows neither.
  options.commandInstallers.push_back(klonar::generation::ui::installGenerationCommands);
  options.commandInstallers.push_back(&klonar::designer::ui::SetupCommands::install);
  klonar::shell::ui::KlonarShell shell(std::move(options));
  return shell.run();
}
