#pragma once

#include <QKeySequence>
#include <QList>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace klonar::db {
class DataSet;
}

namespace klonar::framework::ui {

class GridPrinter;
class ShortcutPriority;
class TDBGridEh;
class TMDIChild;

// The shared data module dmApps: created first at start-up and living to the end. It holds
// the action list acApp (the standard dataset actions of the tool bar, the window
// commands, the clipboard edit actions, the commands of the focused grid, the calculator,
// calendar and clipboard viewer), the shared grid menu and the grid printer.
//
// The grid commands act on the focused grid: the focused control of the active form when
// it is a grid, else the focused control of the active document window, else the grid
// that had the focus last when it is in that window (a click on the tool bar, a box that
// came and went, do not take the grid away); without one they do nothing. The dataset
// actions act on that grid's dataset and are enabled only while the operation makes
// sense; they first give the grid's open cell editor to the dataset (cancel and delete drop
// it), and an insert or append leaves the keyboard in the new row. At most one module
// exists at a time (instance()).
class TdmApps : public QObject {
  Q_OBJECT

 public:
  explicit TdmApps(QObject* parent = nullptr);
  ~TdmApps() override;

  // The module that exists, or null.
  static TdmApps* instance();

  // The main frame's workspace (window commands, "Печать таблицы", the window list, and
  // the owner of the tool windows). Its owner detaches it (setFrame(nullptr)) before the
  // frame or one of its document windows is destroyed other than by closing: the module
  // follows the focus and the grids' state, which change while those windows are torn down,
  // when the frame still lists sub-windows that are half destroyed.
  void setFrame(QMdiArea* frame);
  QMdiArea* frame() const { return frame_; }

  // An action of acApp by its name ("acFileExit"); null when there is none.
  QAction* action(const char* name) const;
  const QList<QAction*>& acApp() const { return actions_; }
  // Adds every action with a short cut to a window, so that the keys work there. The keys of
  // the frame's main window win over those Qt's widgets keep (ShortcutPriority).
  void installShortcuts(QWidget* window) const;

  // The shared grid menu (its actions updated for the focused grid).
  QMenu* gridMenu();
  GridPrinter& printer() { return *printer_; }

  // The focused grid (see above), or null.
  TDBGridEh* focusedGrid() const;
  // The dataset of the focused grid, or null.
  db::DataSet* targetDataSet() const;
  // The active document window of the frame, or null.
  TMDIChild* activeDocument() const;
  // Sets every action's enabled state (and the search mode caption) for the current target.
  void updateActions();

  // "&Удалить запись": asks "Удалить запись?" and deletes the current record on Yes.
  void deleteRecord();
  // "&Просмотреть SQL-запрос" for a grid.
  void viewSQL(TDBGridEh& grid);
  // "Печать таблицы": the focused grid of the active document window, printed at once.
  void printTable();

 private:
  QAction* add(const char* name, const QString& caption, const QKeySequence& key = {});
  void buildDataSetActions();
  void buildWindowActions();
  void buildEditActions();
  void buildGridActions();
  void buildToolActions();
  void buildGridMenu();
  void onGrid(const char* name, void (*command)(TDBGridEh&));
  void tile(bool horizontal);
  void arrangeIcons();

  TDBGridEh* lastGridIn(const QWidget* window) const;
  void gridFocused(QWidget* now);

  QPointer<QMdiArea> frame_;
  QPointer<TDBGridEh> lastGrid_;
  QMetaObject::Connection lastGridState_;
  QList<QAction*> actions_;
  QMenu* gridMenu_ = nullptr;
  std::unique_ptr<GridPrinter> printer_;
  QTimer* updateTimer_ = nullptr;
  ShortcutPriority* shortcuts_ = nullptr;
};

}  // namespace klonar::framework::ui
