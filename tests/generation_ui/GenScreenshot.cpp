// klonar_gen_screenshot: runs the designer's start-up as klonar does, on a real display,
// logs in to the metadata database named by the klonar.ini in the given folder, opens the
// generation window (gen), the table copy window (copy) or both (both) through the menu's
// commands and saves a picture of the screen. For looking at the windows under Xvfb; not
// a test.
//
//   klonar_gen_screenshot <folder with klonar.ini> <picture.png> [gen|copy|both] [page]
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <string>

#include "generation/ui/GenerationCommands.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"
#include "shell/ui/TfmPasswKlonar.h"

using namespace klonar;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::cerr << "usage: klonar_gen_screenshot <folder> <picture.png> [gen|copy|both] [page]\n";
    return 2;
  }
  std::string which = argc >= 4 ? argv[3] : "gen";
  int page = argc == 5 ? std::atoi(argv[4]) : 0;
  QApplication app(argc, argv);
  shell::ui::KlonarShell::Options o;
  o.paths = shell::ui::ShellPaths::in(argv[1]);
  o.commandInstallers.push_back(generation::ui::installGenerationCommands);
  o.showLogin = [](shell::ui::TfmPasswKlonar& d) {
    QTimer::singleShot(800, &d, [&d] { d.bbOk()->click(); });
    d.exec();
  };
  shell::ui::KlonarShell shell(o);
  shell.start();
  shell.mainWindow()->setGeometry(0, 0, 1280, 1000);
  QTimer::singleShot(1500, [&] {
    if (!shell.dmKlonars()) return;
    if (which == "gen" || which == "both") {
      shell.dmKlonars()->action("acKlonarGenBD")->trigger();
      for (QTabWidget* tabs : shell.mainWindow()->findChildren<QTabWidget*>("pcPages"))
        tabs->setCurrentIndex(page);
    }
    if (which == "copy" || which == "both")
      shell.dmKlonars()->action("acKlonarCopyTable")->trigger();
  });
  QTimer::singleShot(3000, [&] {
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    bool ok = shot.save(QString::fromLocal8Bit(argv[2]));
    std::cout << (ok ? "saved " : "not saved ") << argv[2] << "\n";
    QApplication::exit(ok ? 0 : 1);
  });
  return QApplication::exec();
}
