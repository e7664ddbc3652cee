#pragma once

#include <QObject>
#include <functional>

class QKeySequence;
class QMdiSubWindow;
class QWidget;

namespace klonar::framework::ui {

// Makes the program's short cuts (the actions of its main window: its own commands and
// those dmApps installs there) win over the keys Qt's widgets keep for themselves: an edit
// field's Ctrl+K and Ctrl+U, a document window's Ctrl+W, which would otherwise eat the key
// or make it ambiguous so that nothing runs. Watches the whole application; a key of an
// enabled program action pressed anywhere in the main window goes to that action, with
// one exception: select-all (Ctrl+A) stays with a text field, a text area, a cell editor
// or a grid that has the focus, which selects all its text (all its rows), as in every
// other program; the program's command on that key runs where no text has the focus.
class ShortcutPriority : public QObject {
  Q_OBJECT

 public:
  // `programWindow` gives the main window (null while there is none).
  explicit ShortcutPriority(std::function<QWidget*()> programWindow, QObject* parent = nullptr);
  ~ShortcutPriority() override;

  // Whether an enabled action of the main window has this key.
  bool isProgramKey(const QKeySequence& key) const;
  // Whether the widget selects all of itself on select-all: a text field or area, a spin
  // box, a grid.
  static bool selectsAll(const QWidget* widget);
  // Takes the program's keys off the system menu of a document window (its close action
  // holds Ctrl+W next to Ctrl+F4).
  void clearSystemMenu(QMdiSubWindow& sub) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<QWidget*()> programWindow_;
};

}  // namespace klonar::framework::ui
