#pragma once

#include <QMdiArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/FormPlacement.h"

class QMdiSubWindow;

namespace klonar {
class Error;
}
namespace klonar::db {
class Connection;
class DataSet;
}  // namespace klonar::db
namespace klonar::framework {
class ErrorCatalogue;
class PlacementStore;
}  // namespace klonar::framework

namespace klonar::framework::ui {

// The base of every document window. It decides how many windows of a class may exist,
// opens the window's data right after construction, sends every record change of its
// datasets to the server at once, reports their errors through its error catalogue
// component (ErrorDB) and keeps the window's placement in the settings store, per screen
// size.
//
// Windows are made through Create (never with new alone):
//  - Create<W>(owner, args...): unless the new window has ManiWin set, an open document
//    window of the same class in owner is brought to the front, focused and returned, and
//    nothing new is made. Otherwise the window is constructed, OpenData runs, and it
//    becomes a document window of owner and shows itself (NotChildWin: an ordinary
//    top-level window that its caller shows, as a rule with showModal()).
//  - CreateNotChild<W>(owner, notChildWin[, noSkin], args...): ManiWin and NotChildWin are
//    set first, so the result is always a new window.
// A window whose OpenData throws is freed and the error leaves Create. Closing, whichever
// way it is asked for (the frame's close box, a menu command, the main window closing, a new
// login), first posts the edits in progress (postEdits); when a post is refused the window
// stays open with the refusal shown. Otherwise the window is freed: descendants save their
// grid states in closing(), then the base saves the placement.
class TMDIChild : public QWidget {
  Q_OBJECT

 public:
  ~TMDIChild() override;

  // Help mode is on (a caption help button).
  bool HelpMode = false;
  // Several windows of this class may exist at once.
  bool ManiWin = false;
  // The window is an ordinary top-level window, not a document window of the frame.
  bool NotChildWin = false;
  bool VisibleWin = false;
  // Do not attach a skin.
  bool NoSkinCreate = false;

  template <class W, class... Args>
  static W* Create(QMdiArea* owner, Args&&... args) {
    W* w = new W(std::forward<Args>(args)...);
    if (!w->ManiWin && !w->NotChildWin) {
      if (TMDIChild* open = findOpen(owner, typeid(*w), w)) {
        delete w;
        open->bringToFront();
        return static_cast<W*>(open);
      }
    }
    w->construct(owner);
    return w;
  }
  template <class W, class... Args>
  static W* CreateNotChild(QMdiArea* owner, bool notChildWin, bool noSkin = false, Args&&... args) {
    W* w = new W(std::forward<Args>(args)...);
    w->ManiWin = true;
    w->NotChildWin = notChildWin;
    w->NoSkinCreate = noSkin;
    w->construct(owner);
    return w;
  }

  // The open document windows of a frame, in the order they were created.
  static std::vector<TMDIChild*> documentWindows(QMdiArea* owner);
  // The open window of that class (other than `except`), or null.
  static TMDIChild* findOpen(QMdiArea* owner, const std::type_info& cls,
                             const TMDIChild* except = nullptr);

  // The error catalogue component; its connection is empty unless the window sets one.
  framework::ErrorCatalogue& ErrorDB() { return *errorDB_; }
  // The placement saver (null while the program has no settings store).
  framework::PlacementStore* placement() { return placement_.get(); }

  // The frame's sub-window holding this window (null for a NotChildWin window).
  QMdiSubWindow* subWindow() const;
  // The class name as the stored settings name it ("TfmGenDB") and the form's name
  // ("fmGenDB").
  std::string formClassName() const;
  std::string formName() const;
  // Brings the window to the front and gives it the focus.
  void bringToFront();
  // Shows a NotChildWin window modally; returns when it closes (the window is freed).
  void showModal();

  // Opens the window's data: the base calls its empty data hook. Descendants open their
  // datasets here (calling the inherited one first), then restore their grid states.
  virtual void OpenData();
  virtual void SaveAll() {}

  // Binds MyAfterPost, MyAfterDelete and the error handlers to a dataset of the window, and
  // counts it among the datasets the window edits (editsDataSet).
  void bindDataSet(db::DataSet& ds);
  // A dataset the window edits beyond its grids' own (a shared one, one behind its edit
  // fields): postEdits posts it, and usesConnection looks at its connection. `postRule`
  // posts it where the window has a rule of its own for a row left half done (a blank new
  // row discarded); it returns false when the post was refused (the refusal reported). The
  // dataset must stay alive while the window is open.
  void editsDataSet(db::DataSet& ds, std::function<bool()> postRule = {});
  // Posts every edit in progress of the window: the open cell editors of its grids hand over
  // their text, then each dataset the window edits (its grids' and those of editsDataSet)
  // that is being edited or inserted into is posted. Stops at the first refusal, which has
  // been shown, and returns false.
  bool postEdits();
  // Whether a dataset the window edits or shows works on that connection.
  bool usesConnection(const db::Connection& connection) const;
  // Closes, last made first, every document window of the frame that works on the
  // connection (a new login takes the old connection away). False when one stayed open
  // because its post was refused; the others are closed.
  static bool closeWindowsUsing(QMdiArea* owner, const db::Connection& connection);
  // After a post: the changes go to the server at once, then the dataset is read again.
  void MyAfterPost(db::DataSet& ds);
  void MyAfterDelete(db::DataSet& ds);
  // Post, edit, delete, update and reconcile errors: reported through the catalogue. An
  // ordinary mistake (a required value left empty, a repeated key) is told by its Russian
  // sentence, naming the columns as the window's grids show `ds` (any grid's columns when
  // null).
  void reportError(const Error& e, const db::DataSet* ds = nullptr);
  // The caption of a field's column in the window's grids over `ds` (any grid when null);
  // "" when no grid shows it.
  std::string columnCaption(const db::DataSet* ds, std::string_view field) const;

  void BuildSkin();
  void RefreshSkin();
  void StopSkin() {}

  // The window's placement as the saver sees it, and applying one.
  FormPlacement currentPlacement() const;
  void applyPlacement(const FormPlacement& p);
  static ScreenSize screenSize(const QWidget* w);
  // Moves and shrinks a normal document window so that it lies within the frame's work
  // area (a placement stored when the frame was larger, a window larger than a small
  // screen); every window does it as it is shown.
  void fitIntoWorkArea();

 protected:
  explicit TMDIChild(QWidget* parent = nullptr);
  // The data hook that OpenData calls (empty in the base).
  virtual void dataHook() {}
  // The descendants' part of closing, before the base saves the placement (grid states).
  virtual void closing() {}

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void construct(QMdiArea* owner);
  std::vector<db::DataSet*> gridDataSets() const;
  std::unique_ptr<framework::ErrorCatalogue> errorDB_;
  std::vector<std::pair<db::DataSet*, std::function<bool()>>> edited_;
  std::unique_ptr<framework::PlacementStore> placement_;
  bool placed_ = false;
  bool skinBuilt_ = false;
};

}  // namespace klonar::framework::ui
