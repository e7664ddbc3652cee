#pragma once

#include <functional>
#include <string>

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
// the current folder, else by the system's browser.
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

  // Opens a page (see above). The opener is replaceable for tests.
  static void open(const platform::FileSystem& fs, const std::string& path);
  static std::function<void(const std::string& program, const std::string& path)> opener;
  static void mail();
  static void webPage();
};

}  // namespace klonar::shell::ui
