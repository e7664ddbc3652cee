// klonar_setup_screenshots: runs the designer as klonar does, on a real display, logs in to
// the metadata database named by the klonar.ini in the given folder, selects a project and
// opens each installation window in turn, saving a picture of the screen for each. For
// looking at the windows under Xvfb; not a test.
//
//   klonar_setup_screenshots <folder with klonar.ini> <project id> <picture folder>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <iostream>
#include <vector>

#include "db/DataSet.h"
#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "designer/ui/GroupFilesPage.h"
#include "designer/ui/SetupCommands.h"
#include "designer/ui/SetupTableGrid.h"
#include "designer/ui/TfmGroup_Setup.h"
#include "designer/ui/TfmSelect_Proj_Setup.h"
#include "shell/ShellSession.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"
#include "shell/ui/TfmPasswKlonar.h"

using namespace klonar;

namespace {

bool shoot(const QString& path) {
  QApplication::processEvents();
  bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
  std::cout << (ok ? "saved " : "not saved ") << path.toStdString() << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: klonar_setup_screenshots <folder> <project id> <picture folder>\n";
    return 2;
  }
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[3]) + "/";
  const long long project = std::atoll(argv[2]);
  shell::ui::KlonarShell::Options o;
  o.paths = shell::ui::ShellPaths::in(argv[1]);
  o.showLogin = [](shell::ui::TfmPasswKlonar& d) {
    QTimer::singleShot(500, &d, [&d] { d.bbOk()->click(); });
    d.exec();
  };
  designer::ui::SetupCommands* commands = nullptr;
  o.commandInstallers.push_back([&commands](shell::ui::KlonarShell& s, shell::ui::TdmKlonars& dm) {
    designer::ui::SetupCommands::install(s, dm);
    dm.service<designer::InstallerBuilder>()->setDesignerFolder(s.session().DBInfo.RootPath);
    commands = dm.findChild<designer::ui::SetupCommands*>();
  });
  shell::ui::KlonarShell shell(o);
  shell.start();
  shell.mainWindow()->setGeometry(0, 0, 1280, 1000);
  QMdiArea* frame = shell.mainWindow()->workspace();

  using Step = std::function<void()>;
  std::vector<std::pair<const char*, Step>> steps = {
      {"select",
       [&] {
         QTimer::singleShot(600, [&] {
           for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* s = qobject_cast<designer::ui::TfmSelect_Proj_Setup*>(w);
                 s && s->isVisible()) {
               shoot(out + "1-select.png");
               s->grid().dataSet().locate("PROJECTID", db::Value::integer(project));
               s->select();
             }
         });
         commands->chooseProject();
       }},
      {"general", [&] { commands->showGeneralInfo(); }},
      {"groups", [&] { commands->showGroups(); }},
      {"groups-dirs",
       [&] {
         if (auto* g = frame->findChild<designer::ui::TfmGroup_Setup*>())
           g->filesPage().tabs()->setCurrentIndex(1);
       }},
      {"groups-menu",
       [&] {
         if (auto* g = frame->findChild<designer::ui::TfmGroup_Setup*>())
           g->pcMain()->setCurrentIndex(1);
       }},
      {"groups-ini",
       [&] {
         if (auto* g = frame->findChild<designer::ui::TfmGroup_Setup*>())
           g->pcMain()->setCurrentIndex(2);
       }},
      {"dialogs", [&] { commands->showSetupDialogs(); }},
      {"modules", [&] { commands->showSetupModules(); }},
      {"all-dialogs", [&] { commands->showAllDialogs(); }},
      {"all-modules", [&] { commands->showAllModules(); }},
      {"types", [&] { commands->showTypesDirInst(); }},
      {"build", [&] { commands->buildInstaller(); }},
  };
  int delay = 1500;
  for (size_t i = 0; i < steps.size(); ++i) {
    QTimer::singleShot(delay, [&, i] {
      steps[i].second();
      QTimer::singleShot(
          500, [&, i] { shoot(out + QString::number(i + 2) + "-" + steps[i].first + ".png"); });
    });
    delay += 1200;
  }
  QTimer::singleShot(delay + 500, [] { QApplication::exit(0); });
  return QApplication::exec();
}
