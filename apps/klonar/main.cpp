// klonar: the designer. Without arguments it does the start-up and runs until the main
// window closes or the login's "Выход" ends it.
#include <QApplication>

#include "generation/ui/GenerationCommands.h"
#include "shell/ui/KlonarShell.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  klonar::shell::ui::KlonarShell::Options options;
  // The windows behind the commands of "Репликация" and "Инсталляция" are installed here,
  // once the first login has created the action module.
  options.commandInstallers.push_back(klonar::generation::ui::installGenerationCommands);
  klonar::shell::ui::KlonarShell shell(std::move(options));
  return shell.run();
}
