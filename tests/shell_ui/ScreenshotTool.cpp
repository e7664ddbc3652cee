// klonar_screenshot: runs the designer's start-up as klonar does, on a real display, logs in
// through the login dialog to the metadata database named by the klonar.ini in the given
// folder, opens a grid window over its PROJECT table and saves a picture of the screen.
// For looking at the program under Xvfb; not a test.
//
//   klonar_screenshot <folder with klonar.ini> <picture.png>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <iostream>

#include "db/DataSet.h"
#include "framework/ui/RussianInterface.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework/ui/TfmLog.h"
#include "shell/ShellSession.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TfmKlonars.h"
#include "shell/ui/TfmPasswKlonar.h"

using namespace klonar;

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: klonar_screenshot <folder> <picture.png> [max]\n";
    return 2;
  }
  QApplication app(argc, argv);
  framework::ui::RussianInterface::install(app);
  shell::ui::KlonarShell::Options o;
  o.paths = shell::ui::ShellPaths::in(argv[1]);
  o.showLogin = [](shell::ui::TfmPasswKlonar& d) {
    QTimer::singleShot(800, &d, [&d] { d.bbOk()->click(); });
    d.exec();
  };
  shell::ui::KlonarShell shell(o);
  shell.start();
  shell.mainWindow()->resize(1024, 700);
  QTimer::singleShot(1500, [&] {
    auto* w = framework::ui::TMDIChild::Create<framework::ui::TfmChildEhBrows>(
        shell.mainWindow()->workspace());
    w->setWindowTitle("Проекты генерации");
    w->iqBrows().setConnection(&shell.session().dmKlonarConn->cnKlonar());
    w->iqBrows().setCommandText(
        "select PROJECTID, NAMEPROJECT, VERSION, DATECREATE, LOGTABLENAME from PROJECT");
    w->openGrid();
    w->deBrows()->setFilterRowVisible(true);
    w->deBrows()->setCheckBoxField("LOGTABLENAME");
    w->deBrows()->clickTitle("NAMEPROJECT", false);
    w->deBrows()->setFooterRowCount(1);
    w->deBrows()->setFooter("PROJECTID", framework::ui::TDBGridEh::FooterKind::Count);
    w->subWindow()->setGeometry(20, 20, 760, 330);
    w->iqBrows().setRecNo(2);
    framework::ui::TfmLog& log =
        framework::ui::TfmLog::openInFrame(shell.mainWindow()->workspace());
    log.append("Вход выполнен: " + shell.session().DBInfo.PathDB);
    log.subWindow()->setGeometry(380, 370, 560, 180);
    shell.mainWindow()->workspace()->setActiveSubWindow(w->subWindow());
    w->deBrows()->view()->setFocus();
    if (argc == 4) w->subWindow()->showMaximized();
  });
  // KLONAR_SCREENSHOT_WAIT: seconds before the picture (3 by default), time to drive the
  // program from outside (xdotool) first.
  int wait = qEnvironmentVariableIntValue("KLONAR_SCREENSHOT_WAIT");
  QTimer::singleShot((wait > 0 ? wait : 3) * 1000, [&] {
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    bool ok = shot.save(QString::fromLocal8Bit(argv[2]));
    std::cout << (ok ? "saved " : "not saved ") << argv[2] << "\n";
    QApplication::exit(ok ? 0 : 1);
  });
  return QApplication::exec();
}
