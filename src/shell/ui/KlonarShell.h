#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shell/ShellSession.h"
#include "shell/ui/ShellPaths.h"
#include "shell/ui/TMainForm.h"

namespace klonar::framework {
class Events;
class Log;
class Prompter;
class SettingsStore;
}  // namespace klonar::framework
namespace klonar::framework::ui {
class TdmApps;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell::ui {

class DesignerLog;
class TdmKlonars;
class TfmKlonars;
class TfmPasswKlonar;

// The designer program. start() runs the start-up: the application title "Репликация",
// the shared data module dmApps, then the main window fmKlonars (layout loaded, desktop
// applied), shown; its first timer tick runs the login once. The login dialog's "Готово"
// connects the metadata database and creates dmKlonars and the security module once;
// its "Выход" ends the program with exit code 0. A later login first closes every document
// window that works on the metadata connection (each posting its edits) and forgets the
// selected installation project, so nothing shows or writes the old database's rows; when
// a window keeps an edit the server refuses (or a command of it runs), the login does not
// happen, and a message says why.
class KlonarShell {
 public:
  struct Options {
    ShellPaths paths = ShellPaths::ofProgram();
    // Null: the Qt prompter and the local file system.
    framework::Prompter* prompter = nullptr;
    platform::FileSystem* fs = nullptr;
    TMainForm::Options main;
    // How the program ends from the login's "Выход" (default: the message loop ends
    // with exit code 0).
    std::function<void(int)> exit;
    // How the login dialog is shown (default: modally); tests drive it.
    std::function<void(TfmPasswKlonar&)> showLogin;
    // Run once, in order, when the first login creates dmKlonars: the parts of the
    // designer behind its commands (the program's main names them: generation,
    // installation) give the commands their windows (setCommand) and the module the
    // objects the commands share (provide). The shell knows none of them.
    std::vector<std::function<void(KlonarShell&, TdmKlonars&)>> commandInstallers;
  };

  explicit KlonarShell(Options options);
  ~KlonarShell();
  KlonarShell(const KlonarShell&) = delete;
  KlonarShell& operator=(const KlonarShell&) = delete;

  // The start-up; the main window is shown.
  void start();
  // start(), then the message loop; returns its exit code.
  int run();
  // The login command: the login dialog, modally. atStart: the login of the program's
  // start, whose Esc asks to leave the program (a later one's keeps the session), and which
  // offers to set the data folder up when there is no metadata database to log in to.
  void login(bool atStart = false);
  // The designer's own files.
  const ShellPaths& paths() const { return options_.paths; }

  TfmKlonars* mainWindow() const;
  framework::ui::TdmApps* dmApps() const { return dmApps_.get(); }
  ShellSession& session() { return session_; }
  TdmKlonars* dmKlonars() const { return dmKlonars_.get(); }
  framework::SettingsStore& settingsStore() { return *store_; }
  framework::Prompter& prompter() { return *prompter_; }
  // The one log window "Процесс" of the long operations, opened on first need.
  framework::Log& log();
  // Brings that window up.
  void showLog();
  framework::Events& events() { return *events_; }
  platform::FileSystem& fileSystem() { return *fs_; }

 private:
  void ensureActionModule();
  bool releaseOldLogin();

  Options options_;
  std::unique_ptr<framework::Prompter> ownPrompter_;
  framework::Prompter* prompter_ = nullptr;
  platform::FileSystem* fs_ = nullptr;
  std::unique_ptr<framework::Events> events_;
  std::unique_ptr<framework::SettingsStore> store_;
  ShellSession session_;
  std::unique_ptr<framework::ui::TdmApps> dmApps_;
  std::unique_ptr<DesignerLog> log_;
  std::unique_ptr<TdmKlonars> dmKlonars_;
  std::unique_ptr<TfmKlonars> main_;
};

}  // namespace klonar::shell::ui
