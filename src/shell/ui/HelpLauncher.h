#pragma once

#include <functional>
#include <string>

class QObject;
class QString;

namespace klonar::framework {
class Prompter;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {
struct TDBInfo;
}

namespace klonar::shell::ui {

// Help pages, tips and the maker's addresses. Pages lie under the root folder of the
// database entry: RootPath + "Help\HTML\" + page; the tips file is RootPath + "Help\Tip\" +
// the tips file name. A page is opened by "varnel_webbrows.exe" when that program is in
// the current folder, else by the system's browser. When the system has no program for a
// page or an address, an error box names it:
// "Не удалось открыть адрес <address>: в системе нет программы, которая его открывает".
class HelpLauncher {
 public:
  static constexpr const char* kSupportAddress = "support@klonar.local";
  static constexpr const char* kWebPage = "https://klonar.local/";

  // The page of a help context number: 50 "history.htm", 51 "calc.htm", 52
  // "calendar.htm", 53 "bufer.htm"; other numbers have none ("").
  static std::string pageOf(int helpContext);
  static std::string pagePath(const TDBInfo& info, const std::string& page);
  // The main help file: MainHelpFile as it stands when it names a folder, else below
  // HelpDir when that is set, else below the help pages.
  static std::string mainHelpPath(const TDBInfo& info);
  static std::string tipsPath(const TDBInfo& info, const std::string& tipsFile);

  // Opens a page (see above). The opener is replaceable for tests. A failure to open is
  // reported through the prompter, possibly after the call returned; the prompter must live
  // as long as `owner`, which keeps the pending opening.
  static void open(const platform::FileSystem& fs, const std::string& path,
                   framework::Prompter& prompter, QObject* owner);
  static std::function<void(const std::string& program, const std::string& path)> opener;
  // A new mail to the support address; the maker's web page. As open() for failures.
  static void mail(framework::Prompter& prompter, QObject* owner);
  static void webPage(framework::Prompter& prompter, QObject* owner);
  // Opens an address with the system's handler (xdg-open, else Qt's own opener) and
  // reports when none takes it: xdg-open is missing and Qt cannot open it, or xdg-open ends
  // with a failure.
  static void openAddress(const QString& address, framework::Prompter& prompter, QObject* owner);
};

}  // namespace klonar::shell::ui
