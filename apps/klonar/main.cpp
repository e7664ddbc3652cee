// klonar: the designer. Without arguments it does the start-up and runs until the main
// window closes or the login's "Выход" ends it.
#include <QApplication>

#include "shell/ui/KlonarShell.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  klonar::shell::ui::KlonarShell shell({});
  return shell.run();
}
