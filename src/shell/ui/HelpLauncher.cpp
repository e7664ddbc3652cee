#include "shell/ui/HelpLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include "base/WinPath.h"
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

void HelpLauncher::open(const platform::FileSystem& fs, const std::string& path) {
  std::string browser = fs.exists("varnel_webbrows.exe") ? "varnel_webbrows.exe" : "";
  std::string native = fs.native(path).string();
  if (opener) {
    opener(browser, native);
    return;
  }
  if (!browser.empty())
    QProcess::startDetached(QDir::current().absoluteFilePath(qs(browser)), {qs(native)});
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(qs(native)));
}

void HelpLauncher::mail() {
  QDesktopServices::openUrl(QUrl(QString("mailto:") + kSupportAddress));
}

void HelpLauncher::webPage() {
  QDesktopServices::openUrl(QUrl(kWebPage));
}

}  // namespace klonar::shell::ui
