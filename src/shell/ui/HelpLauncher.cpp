#include "shell/ui/HelpLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "base/WinPath.h"
#include "framework/Prompter.h"
#include "framework/ui/ChildProcess.h"
#include "framework/ui/QtText.h"
#include "platform/FileSystem.h"
#include "shell/TDBInfo.h"

namespace klonar::shell::ui {

using framework::ui::qs;

std::function<void(const std::string&, const std::string&)> HelpLauncher::opener;

std::string HelpLauncher::pageOf(int helpContext) {
  switch (helpContext) {
    case 50:
      return "history.htm";
    case 51:
      return "calc.htm";
    case 52:
      return "calendar.htm";
    case 53:
      return "bufer.htm";
    default:
      return {};
  }
}

std::string HelpLauncher::pagePath(const TDBInfo& info, const std::string& page) {
  return winpath::directoryForm(info.RootPath) + "Help\\HTML\\" + page;
}

std::string HelpLauncher::mainHelpPath(const TDBInfo& info) {
  if (!winpath::folderPart(info.MainHelpFile).empty()) return info.MainHelpFile;
  if (!info.HelpDir.empty()) return winpath::directoryForm(info.HelpDir) + info.MainHelpFile;
  return pagePath(info, info.MainHelpFile);
}

std::string HelpLauncher::tipsPath(const TDBInfo& info, const std::string& tipsFile) {
  return winpath::directoryForm(info.RootPath) + "Help\\Tip\\" + tipsFile;
}

void HelpLauncher::open(const platform::FileSystem& fs, const std::string& path,
                        framework::Prompter& prompter, QObject* owner) {
  std::string browser = fs.exists("varnel_webbrows.exe") ? "varnel_webbrows.exe" : "";
  std::string native = fs.native(path).string();
  if (opener) {
    opener(browser, native);
    return;
  }
  if (!browser.empty())
    framework::ui::ChildProcess::startDetached(QDir::current().absoluteFilePath(qs(browser)),
                                               {qs(native)});
  else
    openAddress(QUrl::fromLocalFile(qs(native)).toString(), prompter, owner);
}

void HelpLauncher::mail(framework::Prompter& prompter, QObject* owner) {
  openAddress(QString("mailto:") + kSupportAddress, prompter, owner);
}

void HelpLauncher::webPage(framework::Prompter& prompter, QObject* owner) {
  openAddress(kWebPage, prompter, owner);
}

void HelpLauncher::openAddress(const QString& address, framework::Prompter& prompter,
                               QObject* owner) {
  auto failed = [&prompter, address] {
    prompter.errorBox("Не удалось открыть адрес " + framework::ui::ss(address) +
                      ": в системе нет программы, которая его открывает");
  };
  QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
  if (xdgOpen.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl(address))) failed();
    return;
  }
  // xdg-open tells by its exit code whether a program took the address; it is watched
  // without waiting, as it may run as long as the program it started.
  auto* p = new QProcess(owner);
  p->setProgram(xdgOpen);
  p->setArguments({address});
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  framework::ui::ChildProcess::prepare(*p);
  QObject::connect(p, &QProcess::finished, p, [p, failed](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) failed();
    p->deleteLater();
  });
  QObject::connect(p, &QProcess::errorOccurred, p, [p, failed](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    failed();
    p->deleteLater();
  });
  p->start();
}

}  // namespace klonar::shell::ui
