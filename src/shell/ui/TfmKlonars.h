#pragma once

#include <QList>
#include <memory>

#include "shell/DesktopSettings.h"
#include "shell/MenuLayout.h"
#include "shell/ui/ShellPaths.h"
#include "shell/ui/TMainForm.h"

class QAction;
class QToolBar;

namespace klonar::platform {
class FileSystem;
}
namespace klonar::framework::ui {
class TdmApps;
}

namespace klonar::shell {
struct ShellSession;
}

namespace klonar::shell::ui {

class TdmKlonars;

// The designer's main window "Klonar": the menu bar and the tool bar of the action manager
// amStockar (its own commands alMenu, the shared acApp of dmApps and the commands of
// dmKlonars), the desktop settings applied at creation and saved at closing, and the
// layout file "klonar.dfm" read at creation (text or binary form; any failure keeps the
// built-in layout) and written in text form after the document windows closed.
class TfmKlonars : public TMainForm {
  Q_OBJECT

 public:
  struct Deps {
    framework::Prompter* prompter = nullptr;
    platform::FileSystem* fs = nullptr;
    framework::ui::TdmApps* dmApps = nullptr;
    ShellSession* session = nullptr;
    ShellPaths paths;
    // The login command (opens the login dialog); set by the program.
    std::function<void()> login;
    // The action module once the first login made it (null before).
    std::function<TdmKlonars*()> dmKlonars;
  };

  TfmKlonars(Deps deps, Options options, QWidget* parent = nullptr);
  ~TfmKlonars() override;

  // An action of the window or of the modules it shows, by name.
  QAction* action(const QString& name) const;
  const QList<QAction*>& alMenu() const { return alMenu_; }
  QToolBar* toolBar() const { return toolBar_; }

  // The built-in layout, and the one shown now.
  static MenuLayout builtInLayout();
  const MenuLayout& layout() const { return layout_; }
  // Rebuilds the menu bar and the tool bar from a layout (entries naming no known action
  // are left out).
  void applyLayout(const MenuLayout& layout);
  // Whether the layout shown came from the file, and whether that file was text.
  bool layoutFromFile() const { return layoutFromFile_; }

  DesktopSettings& desktop() { return desktop_; }
  // Applies the desktop settings: menu colouring (with the tool bar's icons, MenuColours),
  // workspace colour (skins and music keep their settings only).
  void applyDesktop();
  // "Настройка рабочего стола"; re-applies on OK.
  void setupDesktop();
  // "&Настройка меню".
  void setupMenu();
  // The commands of the "Помощь" menu.
  void contextHelp();
  void mainHelp();
  void tipsOfTheDay();
  void about();
  // The keyboard layouts of "Дополнительно": "00000419", "00000409", "00000422".
  void keyboardLayout(const std::string& id);
  const std::string& currentKeyboardLayout() const { return keyboardLayout_; }
  // From now on the thin commands of the menus are enabled exactly when the module's
  // commands they run are (each announces its changes by enabledChanged).
  void followCommands(TdmKlonars& dm);

 protected:
  void saving() override;
  void closed() override;

 private:
  QAction* own(const char* name, const QString& caption, const QKeySequence& key = {});
  void buildActions();
  void addItems(QWidget* target, const std::vector<MenuLayoutItem>& items, bool toolBar);
  void colourToolIcons();

  Deps deps_;
  QList<QAction*> alMenu_;
  QToolBar* toolBar_ = nullptr;
  MenuLayout layout_;
  bool layoutFromFile_ = false;
  DesktopSettings desktop_;
  std::string keyboardLayout_;
};

}  // namespace klonar::shell::ui
