#include "shell/ui/KlonarShell.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QStyle>

#include "framework/Prompter.h"
#include "framework/SettingsStore.h"
#include "framework/ui/ProgramStyle.h"
#include "framework/ui/QtPrompter.h"
#include "framework/ui/TMDIChild.h"
#include "framework/ui/TdmApps.h"
#include "framework/ui/UiServices.h"
#include "platform/LocalFileSystem.h"
#include "shell/ui/DesignerLog.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"
#include "shell/ui/TfmPasswKlonar.h"

namespace klonar::shell::ui {
namespace {

// The icon of the installed theme, else the one built into the program (klonar carries
// its sizes as resources), else Qt's computer icon.
QIcon programIcon() {
  QIcon icon = QIcon::fromTheme("klonar");
  if (!icon.isNull()) return icon;
  for (int size : {16, 32, 64, 256}) {
    QString file = QString(":/icons/klonar-%1.png").arg(size);
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  if (!icon.isNull()) return icon;
  return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

}  // namespace

KlonarShell::KlonarShell(Options options) : options_(std::move(options)) {
  if (options_.prompter) {
    prompter_ = options_.prompter;
  } else {
    ownPrompter_ = std::make_unique<framework::ui::QtPrompter>();
    prompter_ = ownPrompter_.get();
  }
  fs_ = options_.fs ? options_.fs : &platform::LocalFileSystem::instance();
  events_ = std::make_unique<framework::ui::QtEvents>();
  store_ = std::make_unique<framework::SettingsStore>(*prompter_, *fs_);
  session_.settingsStore = store_.get();
  session_.ensureActionModule = [this] { ensureActionModule(); };
  if (!options_.exit) options_.exit = [](int code) { QCoreApplication::exit(code); };
}

KlonarShell::~KlonarShell() {
  main_.reset();
  dmKlonars_.reset();
  log_.reset();
  dmApps_.reset();
  framework::ui::setUiSettingsStore(nullptr);
  framework::ui::setUiPrompter(nullptr);
  framework::ui::setUiFileSystem(nullptr);
}

void KlonarShell::start() {
  // 1. The application title.
  QApplication::setApplicationName("Репликация");
  QApplication::setWindowIcon(programIcon());
  framework::ui::ProgramStyle::install();
  framework::ui::setUiPrompter(prompter_);
  framework::ui::setUiFileSystem(fs_);
  framework::ui::setUiSettingsStore(store_.get());
  // 2. The shared data module.
  dmApps_ = std::make_unique<framework::ui::TdmApps>();
  // 3. The main window.
  TfmKlonars::Deps deps;
  deps.prompter = prompter_;
  deps.fs = fs_;
  deps.dmApps = dmApps_.get();
  deps.session = &session_;
  deps.paths = options_.paths;
  deps.login = [this] { login(); };
  deps.dmKlonars = [this] { return dmKlonars_.get(); };
  main_ = std::make_unique<TfmKlonars>(std::move(deps), options_.main);
  log_ = std::make_unique<DesignerLog>(main_->workspace());
  main_->onBoot = [this] { login(true); };
  // The frame takes the screen; un-maximised it keeps most of it.
  main_->showMaximized();
  // A data folder that cannot be made is reported; the program goes on without its files.
  options_.paths.prepare(*prompter_);
}

int KlonarShell::run() {
  start();
  return QApplication::exec();
}

void KlonarShell::login(bool atStart) {
  TfmPasswKlonar dialog(session_, *prompter_, *fs_, options_.paths.listFile,
                        options_.paths.passwordFile, options_.paths.desktopFile, main_.get());
  dialog.setAtStart(atStart);
  // Only a data folder that is there can be set up (one that cannot be made was reported).
  if (atStart && fs_->isDirectory(options_.paths.folder))
    dialog.offerFirstStart(options_.paths.folder);
  bool exitAsked = false;
  dialog.onExit = [&exitAsked] { exitAsked = true; };
  dialog.beforeLogin = [this] { return releaseOldLogin(); };
  if (options_.showLogin)
    options_.showLogin(dialog);
  else
    dialog.exec();
  if (exitAsked) options_.exit(0);
}

bool KlonarShell::releaseOldLogin() {
  if (!session_.dmKlonarConn || !main_) return true;
  if (!framework::ui::TMDIChild::closeWindowsUsing(main_->workspace(),
                                                   session_.dmKlonarConn->cnKlonar())) {
    prompter_->message(
        "Вход под другим именем не выполнен: не закрылось окно с несохранённой записью или "
        "с идущей командой. Исправьте или отмените запись (или дождитесь конца команды) и "
        "войдите снова.",
        "Вход в систему", framework::Icon::Warning);
    return false;
  }
  // What the parts hold of the old database (the project chosen for the installation
  // windows) goes.
  if (dmKlonars_) emit dmKlonars_->loginReplaced();
  return true;
}

void KlonarShell::ensureActionModule() {
  if (dmKlonars_ || !session_.dmKlonarConn) return;
  dmKlonars_ = std::make_unique<TdmKlonars>();
  main_->followCommands(*dmKlonars_);
  for (const auto& install : options_.commandInstallers)
    install(*this, *dmKlonars_);
}

void KlonarShell::showLog() {
  log_->window();
}

framework::Log& KlonarShell::log() {
  return *log_;
}

TfmKlonars* KlonarShell::mainWindow() const {
  return main_.get();
}

}  // namespace klonar::shell::ui
