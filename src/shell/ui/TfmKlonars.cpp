#include "shell/ui/TfmKlonars.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

#include "framework/Prompter.h"
#include "framework/UserSettings.h"
#include "framework/ui/ChildProcess.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TdmApps.h"
#include "framework/ui/TfmTips.h"
#include "platform/FileSystem.h"
#include "shell/ShellSession.h"
#include "shell/ui/HelpLauncher.h"
#include "shell/ui/MenuColours.h"
#include "shell/ui/ProductPanel.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmMenuSetup.h"
#include "shell/ui/TfmSet_Desktop.h"

namespace klonar::shell::ui {

using framework::ui::guarded;
using framework::ui::qs;

namespace {

// The thin commands of alMenu that run a command of dmKlonars.
const std::pair<const char*, const char*> kModuleCommands[] = {
    {"acMenuGenBD", "acKlonarGenBD"},
    {"acMenuCopyTable", "acKlonarCopyTable"},
    {"acMenuSelectProject", "acSetupSelectProject"},
    {"acMenuMainInfo", "acSetupMainInfo"},
    {"acMenuGroups", "acSetupGroups"},
    {"acMenuDialogs", "acSetupDialogs"},
    {"acMenuModules", "acSetupModules"},
    {"acMenuCreateSetup", "acSetupCreate"},
    {"acMenuAllModules", "acSetupAllModules"},
    {"acMenuAllDialogs", "acSetupAllDialogs"},
    {"acMenuTypesDirInst", "acSetupTypesDirInst"},
    {"acMenuSample", "acKlonarSample"},
};

MenuLayoutItem cmd(const char* action, const char* caption) {
  MenuLayoutItem i;
  i.action = action;
  i.caption = caption;
  return i;
}
MenuLayoutItem sep() {
  MenuLayoutItem i;
  i.separator = true;
  return i;
}
MenuLayoutItem sub(const char* caption, std::vector<MenuLayoutItem> items) {
  MenuLayoutItem i;
  i.caption = caption;
  i.items = std::move(items);
  return i;
}

}  // namespace

TfmKlonars::TfmKlonars(Deps deps, Options options, QWidget* parent)
    : TMainForm(*deps.prompter, std::move(options), parent), deps_(std::move(deps)) {
  setObjectName("fmKlonars");
  setWindowTitle("Klonar");
  fitToScreen();
  deps_.dmApps->setFrame(workspace());
  toolBar_ = new QToolBar("Панель инструментов", this);
  toolBar_->setObjectName("ambTools");
  addToolBar(toolBar_);
  buildActions();
  deps_.dmApps->installShortcuts(this);

  desktop_ = DesktopSettings::load(*deps_.fs, deps_.paths.desktopFile);
  applyDesktop();
  onWorkspaceColor = [this](std::uint32_t c) { desktop_.Color = c; };

  framework::userSets().HelpTipFileName = "klonar.txt";
  layout_ = builtInLayout();
  if (auto fromFile = MenuLayout::load(*deps_.fs, deps_.paths.layoutFile)) {
    layout_ = *fromFile;
    layoutFromFile_ = true;
  }
  applyLayout(layout_);
}

TfmKlonars::~TfmKlonars() {
  // The shared module lets go of the workspace before the workspace and the document windows
  // in it are torn down (a program ended by a signal still has its windows open).
  if (deps_.dmApps && deps_.dmApps->frame() == workspace()) deps_.dmApps->setFrame(nullptr);
}

QAction* TfmKlonars::own(const char* name, const QString& caption, const QKeySequence& key) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    addAction(a);
  }
  alMenu_.push_back(a);
  return a;
}

void TfmKlonars::buildActions() {
  framework::Prompter& p = prompter();
  auto run = [&p](QAction* a, std::function<void()> f) {
    connect(a, &QAction::triggered, a, [&p, f] { guarded(p, f); });
  };
  run(own("acLogin", "Войти под другим именем", QKeySequence(Qt::CTRL | Qt::Key_A)), [this] {
    if (deps_.login) deps_.login();
  });
  run(own("acSetDesktop", "Настройка рабочего стола"), [this] { setupDesktop(); });
  for (const auto& [mine, theirs] : kModuleCommands) {
    QAction* a = own(mine, "");
    a->setEnabled(false);
    std::string target = theirs;
    run(a, [this, target] {
      TdmKlonars* dm = deps_.dmKlonars ? deps_.dmKlonars() : nullptr;
      if (QAction* t = dm ? dm->action(target.c_str()) : nullptr; t && t->isEnabled()) t->trigger();
    });
  }
  run(own("acRussian", "Русский", QKeySequence(Qt::CTRL | Qt::Key_R)),
      [this] { keyboardLayout("00000419"); });
  run(own("acEnglish", "Английский", QKeySequence(Qt::CTRL | Qt::Key_E)),
      [this] { keyboardLayout("00000409"); });
  run(own("acUkrainian", "Украинский", QKeySequence(Qt::CTRL | Qt::Key_U)),
      [this] { keyboardLayout("00000422"); });
  own("acTranslate", "Перевод")->setEnabled(false);
  own("acChooseLanguage", "Выбор языка")->setEnabled(false);
  run(own("acMenuSetup", "&Настройка меню"), [this] { setupMenu(); });
  run(own("acContextHelp", "&Контекстная помощь", QKeySequence(Qt::CTRL | Qt::Key_F1)),
      [this] { contextHelp(); });
  run(own("acHelpOnHelp", "&Помощь о помощи"), [this] { mainHelp(); });
  run(own("acHelp", "&Помощь", QKeySequence(Qt::Key_F1)), [this] { mainHelp(); });
  run(own("acTips", "&Советы дня"), [this] { tipsOfTheDay(); });
  run(own("acMail", "&Послать письмо"), [this] { HelpLauncher::mail(prompter(), this); });
  run(own("acWebPage", "&Интернет страница"), [this] { HelpLauncher::webPage(prompter(), this); });
  own("acHistory", "История");
  run(own("acAbout", "&О разработчике..."), [this] { about(); });
}

QAction* TfmKlonars::action(const QString& name) const {
  for (QAction* a : alMenu_)
    if (a->objectName() == name) return a;
  if (QAction* a = deps_.dmApps->action(name.toUtf8().constData())) return a;
  return nullptr;
}

MenuLayout TfmKlonars::builtInLayout() {
  MenuLayoutBar main{"ambMain", {}};
  main.items.push_back(sub("Файл", {cmd("acLogin", "Войти под другим именем"), sep(),
                                    cmd("acFileViewTable", "Просмотр и печать таблицы"),
                                    cmd("acFilePrintTable", "Печать таблицы"), sep(),
                                    cmd("acSetDesktop", "Настройка рабочего стола"), sep(),
                                    cmd("acFileExit", "В&ыход")}));
  main.items.push_back(sub("Репликация", {cmd("acMenuGenBD", "&Генерация базы данных"),
                                          cmd("acMenuCopyTable", "&Копирование таблицы")}));
  main.items.push_back(
      sub("Инсталляция",
          {cmd("acMenuSelectProject", "Выбор проекта"), sep(),
           cmd("acMenuMainInfo", "Основная информация"), cmd("acMenuGroups", "Группы установки"),
           cmd("acMenuDialogs", "Диалоговые окна установки"),
           cmd("acMenuModules", "Устанавливаемые модули"), sep(),
           cmd("acMenuCreateSetup", "Создание инсталлятора"), sep(),
           cmd("acMenuAllModules", "Модули"), cmd("acMenuAllDialogs", "Диалоговые окна"), sep(),
           cmd("acMenuTypesDirInst", "Типы файлов или каталогов")}));
  main.items.push_back(sub(
      "Дополнительно", {cmd("acDopolnCalc", "Калькулятор"), cmd("acDopolnBufer", "Буфер"),
                        cmd("acDopolnCalendar", "Календарь"), sep(), cmd("acRussian", "Русский"),
                        cmd("acEnglish", "Английский"), cmd("acUkrainian", "Украинский")}));
  main.items.push_back(sub("Настройка", {sub("Перевод", {cmd("acTranslate", "Перевод"),
                                                         cmd("acChooseLanguage", "Выбор языка")}),
                                         cmd("acMenuSetup", "&Настройка меню")}));
  main.items.push_back(sub(
      "Окна",
      {cmd("acWindowCascade", "&Каскад"), cmd("acWindowTileHorizontal", "Черепица &горизонтальная"),
       cmd("acWindowTileVertical", "Черепица &вертикальная"),
       cmd("acWindowMinimizeAll", "&Минимизировать всё"), sep(),
       cmd("acWindowArrange", "&Упорядочить"), sep(), cmd("acWindowMaximize", "Развернуть"),
       cmd("acWindowNormal", "Нормальный размер"), cmd("acWindowMinimize", "Свернуть"), sep(),
       cmd("acWindowClose", "З&акрыть окно"), cmd("acWindowCloseAll", "&Закрыть все окна")}));
  main.items.push_back(
      sub("Помощь", {cmd("acContextHelp", "&Контекстная помощь"),
                     cmd("acHelpOnHelp", "&Помощь о помощи"), cmd("acHelp", "&Помощь"), sep(),
                     cmd("acTips", "&Советы дня"), cmd("acMenuSample", "Пример проекта"), sep(),
                     cmd("acMail", "&Послать письмо"), cmd("acWebPage", "&Интернет страница"),
                     sep(), cmd("acHistory", "История"), cmd("acAbout", "&О разработчике...")}));
  MenuLayoutBar tools{"ambTools", {}};
  const std::pair<const char*, const char*> dataset[] = {
      {"acDataSetFirst", "&Первая запись"},
      {"acDataSetPrior", "&Предыдущая запись"},
      {"acDataSetNext", "&Следующая запись"},
      {"acDataSetLast", "&Последняя запись"},
      {"acDataSetEdit", "&Редактировать запись"},
      {"acDataSetInsert", "&Вставить запись"},
      {"acDataSetAppend", "Вставить в конец"},
      {"acDataSetDelete", "&Удалить запись"},
      {"acDataSetPost", "С&охранить запись"},
      {"acDataSetRefresh", "&Обновить"},
      {"acDataSetCancel", "&Отменить"},
      {"acDataSetShowFields", "&Показать все поля"},
      {"acDataSetLocate", "Поиск"},
      {"acDataSetFilter", "Фильтр"}};
  for (const auto& [name, caption] : dataset)
    tools.items.push_back(cmd(name, caption));
  MenuLayout layout;
  layout.bars = {main, tools};
  return layout;
}

void TfmKlonars::addItems(QWidget* target, const std::vector<MenuLayoutItem>& items, bool toolBar) {
  for (const MenuLayoutItem& item : items) {
    if (item.separator) {
      if (auto* m = qobject_cast<QMenu*>(target)) m->addSeparator();
      if (auto* t = qobject_cast<QToolBar*>(target)) t->addSeparator();
      continue;
    }
    if (!item.items.empty() || item.action.empty()) {
      QMenu* menu = nullptr;
      if (auto* bar = qobject_cast<QMenuBar*>(target)) menu = bar->addMenu(qs(item.caption));
      if (auto* m = qobject_cast<QMenu*>(target)) menu = m->addMenu(qs(item.caption));
      if (!menu) continue;
      menu->menuAction()->setVisible(item.visible);
      addItems(menu, item.items, false);
      continue;
    }
    QAction* a = action(qs(item.action));
    if (!a) continue;
    if (!item.caption.empty()) a->setText(qs(item.caption));
    if (toolBar) {
      // The tool bar shares the action; a hidden entry is left out of the bar only.
      if (item.visible) target->addAction(a);
    } else {
      a->setVisible(item.visible);
      target->addAction(a);
    }
  }
}

void TfmKlonars::applyLayout(const MenuLayout& layout) {
  layout_ = layout;
  menuBar()->clear();
  toolBar_->clear();
  for (const MenuLayoutBar& bar : layout.bars) {
    if (bar.name == "ambTools")
      addItems(toolBar_, bar.items, true);
    else
      addItems(menuBar(), bar.items, false);
  }
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  colourToolIcons();
}

void TfmKlonars::applyDesktop() {
  // Background music and skins keep their settings; the designer plays and draws neither.
  QString style = MenuColours::styleSheet(desktop_.TypeMenu);
  menuBar()->setStyleSheet(style);
  toolBar_->setStyleSheet(style);
  colourToolIcons();
  setWorkspaceColor(desktop_.Color);
}

void TfmKlonars::colourToolIcons() {
  // The tool bar's icons as the colouring draws them; each action keeps its own icon.
  for (QAction* a : toolBar_->actions()) {
    if (a->isSeparator()) continue;
    QVariant own = a->property("klonarOwnIcon");
    if (!own.isValid()) {
      own = QVariant::fromValue(a->icon());
      a->setProperty("klonarOwnIcon", own);
    }
    a->setIcon(MenuColours::icon(own.value<QIcon>(), desktop_.TypeMenu));
  }
}

void TfmKlonars::setupDesktop() {
  QString skins = deps_.session ? qs(deps_.session->DBInfo.SkinFolder) : QString();
  TfmSet_Desktop dialog(desktop_, skins, this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  desktop_ = dialog.result();
  applyDesktop();
}

void TfmKlonars::setupMenu() {
  TfmMenuSetup dialog(layout_, this);
  if (execDialog(dialog) == QDialog::Accepted) applyLayout(dialog.result());
}

void TfmKlonars::contextHelp() {
  int context = 0;
  for (QWidget* w = QApplication::focusWidget(); w && !context; w = w->parentWidget())
    context = w->property("helpContext").toInt();
  std::string page = HelpLauncher::pageOf(context);
  if (page.empty() || !deps_.session) return;
  HelpLauncher::open(*deps_.fs, HelpLauncher::pagePath(deps_.session->DBInfo, page), prompter(),
                     this);
}

void TfmKlonars::mainHelp() {
  if (!deps_.session || deps_.session->DBInfo.MainHelpFile.empty()) return;
  HelpLauncher::open(*deps_.fs, HelpLauncher::mainHelpPath(deps_.session->DBInfo), prompter(),
                     this);
}

void TfmKlonars::tipsOfTheDay() {
  if (!deps_.session) return;
  std::string path =
      HelpLauncher::tipsPath(deps_.session->DBInfo, framework::userSets().HelpTipFileName);
  framework::ui::TfmTips tips(*deps_.fs, path, this);
  execDialog(tips);
}

void TfmKlonars::about() {
  QDialog box(this);
  box.setObjectName("fmAbout");
  box.setWindowTitle("О разработчике");
  auto* layout = new QVBoxLayout(&box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new ProductPanel(&box));
  box.resize(320, 120);
  execDialog(box);
}

void TfmKlonars::keyboardLayout(const std::string& id) {
  keyboardLayout_ = id;
  // The X keyboard of the session follows, where the program that sets it is installed.
  const char* xkb = id == "00000419" ? "us,ru" : id == "00000422" ? "us,ua" : "us";
  QString setxkbmap = QStandardPaths::findExecutable("setxkbmap");
  if (!setxkbmap.isEmpty() && qEnvironmentVariableIsSet("DISPLAY") &&
      QApplication::platformName() == "xcb")
    framework::ui::ChildProcess::startDetached(setxkbmap, {"-layout", xkb});
  paHelp()->setText(id == "00000419" ? "Раскладка клавиатуры: русская"
                    : id == "00000422" ? "Раскладка клавиатуры: украинская"
                                       : "Раскладка клавиатуры: английская");
}

void TfmKlonars::followCommands(TdmKlonars& dm) {
  for (const auto& [mine, theirs] : kModuleCommands) {
    QAction* a = action(mine);
    QAction* t = dm.action(theirs);
    if (!a || !t) continue;
    a->setEnabled(t->isEnabled());
    connect(t, &QAction::enabledChanged, a, &QAction::setEnabled);
  }
}

void TfmKlonars::saving() {
  guarded(prompter(), [&] { desktop_.save(*deps_.fs, deps_.paths.desktopFile); });
}

void TfmKlonars::closed() {
  guarded(prompter(), [&] { layout_.save(*deps_.fs, deps_.paths.layoutFile); });
}

}  // namespace klonar::shell::ui
