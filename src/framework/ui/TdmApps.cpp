#include "framework/ui/TdmApps.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "db/DataSet.h"
#include "framework/Prompter.h"
#include "framework/UserSettings.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/ExportDialog.h"
#include "framework/ui/GridCommands.h"
#include "framework/ui/GridPrinter.h"
#include "framework/ui/Guard.h"
#include "framework/ui/ImportWizard.h"
#include "framework/ui/ShortcutPriority.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TMDIChild.h"
#include "framework/ui/TfmBufer.h"
#include "framework/ui/TfmCalculator.h"
#include "framework/ui/TfmCalendar.h"
#include "framework/ui/TfmFieldList.h"
#include "framework/ui/TfmFilterDialog.h"
#include "framework/ui/TfmLocateDialog.h"
#include "framework/ui/TfmSQLText.h"
#include "framework/ui/TfmWindowList.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

namespace {

TdmApps* current = nullptr;

TDBGridEh* gridOf(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* g = qobject_cast<TDBGridEh*>(w)) return g;
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) break;
  }
  return nullptr;
}

// The focused edit field for the clipboard edit actions.
QWidget* focusedEdit() {
  QWidget* w = QApplication::focusWidget();
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
      qobject_cast<QPlainTextEdit*>(w))
    return w;
  return nullptr;
}

}  // namespace

TdmApps::TdmApps(QObject* parent) : QObject(parent), printer_(std::make_unique<GridPrinter>()) {
  setObjectName("dmApps");
  current = this;
  ExportDialog::usePdfWriter();
  buildDataSetActions();
  buildWindowActions();
  buildEditActions();
  buildGridActions();
  buildToolActions();
  buildGridMenu();
  shortcuts_ = new ShortcutPriority(
      [this]() -> QWidget* { return frame_ ? frame_->window() : nullptr; }, this);
  updateTimer_ = new QTimer(this);
  updateTimer_->setInterval(300);
  connect(updateTimer_, &QTimer::timeout, this, &TdmApps::updateActions);
  updateTimer_->start();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    gridFocused(now);
    updateActions();
  });
  updateActions();
}

TdmApps::~TdmApps() {
  if (current == this) current = nullptr;
  delete gridMenu_;
}

TdmApps* TdmApps::instance() {
  return current;
}

void TdmApps::setFrame(QMdiArea* frame) {
  frame_ = frame;
}

QAction* TdmApps::add(const char* name, const QString& caption, const QKeySequence& key) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  actions_.push_back(a);
  return a;
}

QAction* TdmApps::action(const char* name) const {
  for (QAction* a : actions_)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TdmApps::installShortcuts(QWidget* window) const {
  for (QAction* a : actions_)
    if (!a->shortcut().isEmpty()) window->addAction(a);
}

TMDIChild* TdmApps::activeDocument() const {
  if (!frame_) return nullptr;
  QMdiSubWindow* sub = frame_->activeSubWindow();
  if (!sub) sub = frame_->currentSubWindow();
  return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}

void TdmApps::gridFocused(QWidget* now) {
  TDBGridEh* g = gridOf(now);
  if (!g || g == lastGrid_) return;
  lastGrid_ = g;
  // The actions follow the grid's dataset as its state changes (an edit begun by typing).
  disconnect(lastGridState_);
  lastGridState_ =
      connect(g->model(), &DataSetModel::dataSetStateChanged, this, &TdmApps::updateActions);
}

TDBGridEh* TdmApps::lastGridIn(const QWidget* window) const {
  TDBGridEh* g = lastGrid_.data();
  return g && window && g->isVisible() && window->isAncestorOf(g) ? g : nullptr;
}

TDBGridEh* TdmApps::focusedGrid() const {
  if (TDBGridEh* g = gridOf(QApplication::focusWidget())) return g;
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (TDBGridEh* g = gridOf(modal->focusWidget())) return g;
    return lastGridIn(modal);
  }
  if (TMDIChild* doc = activeDocument()) {
    if (TDBGridEh* g = gridOf(doc->focusWidget())) return g;
    return lastGridIn(doc);
  }
  return lastGridIn(QApplication::activeWindow());
}

db::DataSet* TdmApps::targetDataSet() const {
  TDBGridEh* g = focusedGrid();
  return g ? g->dataSet() : nullptr;
}

void TdmApps::buildDataSetActions() {
  auto icon = [this](const char* name, QStyle::StandardPixmap pixmap) {
    if (QAction* a = action(name)) a->setIcon(QApplication::style()->standardIcon(pixmap));
  };
  // What an action does with the grid's cell editor first, and whether the keyboard goes to
  // the grid after it.
  enum Editor { Commit, Drop, CommitAndFocus };
  auto on = [this](const char* name, const QString& caption, auto run, Editor editor = Commit) {
    QAction* a = add(name, caption);
    connect(a, &QAction::triggered, this, [this, run, editor] {
      TDBGridEh* grid = focusedGrid();
      db::DataSet* ds = grid ? grid->dataSet() : nullptr;
      if (!ds) return;
      if (editor == Drop)
        grid->cancelEdit();
      else if (!grid->commitEdit())
        return;
      bool done = guarded(uiPrompter(), [&] { run(*ds); });
      if (done && editor == CommitAndFocus) grid->view()->setFocus();
      updateActions();
    });
  };
  on("acDataSetFirst", "&Первая запись", [](db::DataSet& ds) { ds.first(); });
  on("acDataSetPrior", "&Предыдущая запись", [](db::DataSet& ds) { ds.prior(); });
  on("acDataSetNext", "&Следующая запись", [](db::DataSet& ds) { ds.next(); });
  on("acDataSetLast", "&Последняя запись", [](db::DataSet& ds) { ds.last(); });
  on("acDataSetEdit", "&Редактировать запись", [](db::DataSet& ds) { ds.edit(); });
  on(
      "acDataSetInsert", "&Вставить запись", [](db::DataSet& ds) { ds.insert(); }, CommitAndFocus);
  on(
      "acDataSetAppend", "Вставить в конец", [](db::DataSet& ds) { ds.append(); }, CommitAndFocus);
  QAction* del = add("acDataSetDelete", "&Удалить запись");
  connect(del, &QAction::triggered, this, &TdmApps::deleteRecord);
  on("acDataSetPost", "С&охранить запись", [](db::DataSet& ds) { ds.post(); });
  on("acDataSetRefresh", "&Обновить", [](db::DataSet& ds) {
    ds.checkBrowseMode();
    ds.refresh();
  });
  on(
      "acDataSetCancel", "&Отменить", [](db::DataSet& ds) { ds.cancel(); }, Drop);
  on("acDataSetShowFields", "&Показать все поля", [](db::DataSet& ds) {
    const UserRights& rights = userSets().Security;
    if (!rights.AdminStockar && !rights.AdminAllModuls) return;
    TfmFieldList list(ds, QApplication::activeWindow());
    list.exec();
  });
  on("acDataSetLocate", "Поиск", [this](db::DataSet& ds) {
    TDBGridEh* g = focusedGrid();
    TfmLocateDialog dialog(ds, g ? g->currentFieldName() : std::string(),
                           QApplication::activeWindow());
    dialog.exec();
  });
  on("acDataSetFilter", "Фильтр", [this](db::DataSet&) {
    if (TDBGridEh* g = focusedGrid()) {
      TfmFilterDialog dialog(*g, QApplication::activeWindow());
      dialog.exec();
    }
  });
  icon("acDataSetFirst", QStyle::SP_MediaSkipBackward);
  icon("acDataSetPrior", QStyle::SP_MediaSeekBackward);
  icon("acDataSetNext", QStyle::SP_MediaSeekForward);
  icon("acDataSetLast", QStyle::SP_MediaSkipForward);
  icon("acDataSetEdit", QStyle::SP_FileDialogContentsView);
  icon("acDataSetInsert", QStyle::SP_FileDialogNewFolder);
  icon("acDataSetAppend", QStyle::SP_FileIcon);
  icon("acDataSetDelete", QStyle::SP_TrashIcon);
  icon("acDataSetPost", QStyle::SP_DialogApplyButton);
  icon("acDataSetRefresh", QStyle::SP_BrowserReload);
  icon("acDataSetCancel", QStyle::SP_DialogCancelButton);
  icon("acDataSetShowFields", QStyle::SP_FileDialogDetailedView);
  icon("acDataSetLocate", QStyle::SP_FileDialogContentsView);
  icon("acDataSetFilter", QStyle::SP_FileDialogListView);
}

void TdmApps::deleteRecord() {
  TDBGridEh* grid = focusedGrid();
  db::DataSet* ds = grid ? grid->dataSet() : nullptr;
  if (!ds || !ds->isActive() || !ds->canModify() || ds->isEmpty()) return;
  grid->cancelEdit();
  if (uiPrompter().askYesNo("Удалить запись?", "Удаление", Icon::Warning) != Answer::Yes) return;
  guarded(uiPrompter(), [&] { ds->remove(); });
  updateActions();
}

void TdmApps::buildWindowActions() {
  auto on = [this](const char* name, const QString& caption, auto run) {
    QAction* a = add(name, caption);
    connect(a, &QAction::triggered, this, [this, run] {
      if (frame_) run(*frame_);
    });
  };
  on("acWindowCascade", "&Каскад", [](QMdiArea& f) { f.cascadeSubWindows(); });
  on("acWindowTileHorizontal", "Черепица &горизонтальная", [this](QMdiArea&) { tile(true); });
  on("acWindowTileVertical", "Черепица &вертикальная", [this](QMdiArea&) { tile(false); });
  on("acWindowMinimizeAll", "&Минимизировать всё", [](QMdiArea& f) {
    for (QMdiSubWindow* s : f.subWindowList())
      s->showMinimized();
  });
  on("acWindowArrange", "&Упорядочить", [this](QMdiArea&) { arrangeIcons(); });
  auto active = [](QMdiArea& f) {
    return f.activeSubWindow() ? f.activeSubWindow() : f.currentSubWindow();
  };
  on("acWindowMaximize", "Развернуть", [active](QMdiArea& f) {
    if (QMdiSubWindow* s = active(f)) s->showMaximized();
  });
  on("acWindowNormal", "Нормальный размер", [active](QMdiArea& f) {
    if (QMdiSubWindow* s = active(f)) s->showNormal();
  });
  on("acWindowMinimize", "Свернуть", [active](QMdiArea& f) {
    if (QMdiSubWindow* s = active(f)) s->showMinimized();
  });
  on("acWindowClose", "З&акрыть окно", [active](QMdiArea& f) {
    if (QMdiSubWindow* s = active(f)) s->close();
  });
  on("acWindowCloseAll", "&Закрыть все окна", [](QMdiArea& f) {
    QList<QMdiSubWindow*> subs = f.subWindowList(QMdiArea::CreationOrder);
    std::reverse(subs.begin(), subs.end());
    for (QMdiSubWindow* s : subs)
      s->close();
  });
}

void TdmApps::tile(bool horizontal) {
  if (!frame_) return;
  QList<QMdiSubWindow*> subs;
  for (QMdiSubWindow* s : frame_->subWindowList(QMdiArea::CreationOrder))
    if (!s->isMinimized() && s->isVisible()) subs.push_back(s);
  if (subs.isEmpty()) return;
  QRect area = frame_->viewport()->rect();
  int n = static_cast<int>(subs.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* s = subs[i];
    s->showNormal();
    if (horizontal) {
      int h = area.height() / n;
      s->setGeometry(0, i * h, area.width(), h);
    } else {
      int w = area.width() / n;
      s->setGeometry(i * w, 0, w, area.height());
    }
  }
}

void TdmApps::arrangeIcons() {
  if (!frame_) return;
  int x = 0;
  int bottom = frame_->viewport()->height();
  for (QMdiSubWindow* s : frame_->subWindowList(QMdiArea::CreationOrder)) {
    if (!s->isMinimized()) continue;
    QSize size = s->size();
    s->move(x, bottom - size.height());
    x += size.width();
  }
}

void TdmApps::buildEditActions() {
  auto on = [this](const char* name, const QString& caption, const char* slot) {
    QAction* a = add(name, caption);
    connect(a, &QAction::triggered, this, [slot] {
      if (QWidget* w = focusedEdit()) QMetaObject::invokeMethod(w, slot);
    });
  };
  on("acEditCut", "Вырезать", "cut");
  on("acEditCopy", "Копировать", "copy");
  on("acEditPaste", "Вставить", "paste");
  on("acEditSelectAll", "Выделить все", "selectAll");
  on("acEditUndo", "Отменить", "undo");
  QAction* del = add("acEditDelete", "Удалить");
  connect(del, &QAction::triggered, this, [] {
    if (auto* e = qobject_cast<QLineEdit*>(focusedEdit())) e->del();
    if (auto* t = qobject_cast<QTextEdit*>(focusedEdit())) t->textCursor().removeSelectedText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(focusedEdit()))
      p->textCursor().removeSelectedText();
  });
}

void TdmApps::onGrid(const char* name, void (*command)(TDBGridEh&)) {
  connect(action(name), &QAction::triggered, this, [this, command] {
    if (TDBGridEh* g = focusedGrid()) guarded(uiPrompter(), [&] { command(*g); });
    updateActions();
  });
}

void TdmApps::buildGridActions() {
  add("acGridCut", "В&ырезать информацию из таблицы");
  onGrid("acGridCut", [](TDBGridEh& g) { g.cutSelection(); });
  add("acGridCopy", "&Копировать информацию из таблицы");
  onGrid("acGridCopy", [](TDBGridEh& g) { g.copySelection(); });
  add("acGridPaste", "&Вставить информацию в таблицу");
  onGrid("acGridPaste", [](TDBGridEh& g) { g.pasteClipboard(); });
  add("acGridDelete", "&Удалить информацию из таблицы");
  onGrid("acGridDelete", [](TDBGridEh& g) { g.deleteSelection(); });
  add("acGridSelectAll", "Выделить &все записи в таблице");
  onGrid("acGridSelectAll", [](TDBGridEh& g) { g.selectAllRows(); });
  for (const char* name : {"acGridPreview", "acFileViewTable"}) {
    add(name, name == std::string("acGridPreview") ? "&Предварительный просмотр"
                                                   : "Просмотр и печать таблицы");
    connect(action(name), &QAction::triggered, this, [this] {
      if (TDBGridEh* g = focusedGrid())
        guarded(uiPrompter(), [&] { GridCommands::preview(*g, *printer_); });
    });
  }
  connect(add("acFilePrintTable", "Печать таблицы"), &QAction::triggered, this,
          &TdmApps::printTable);
  add("acFileExit", "В&ыход");
  connect(action("acFileExit"), &QAction::triggered, this, [this] {
    if (frame_ && frame_->window()) frame_->window()->close();
  });
  auto fileCommand = [this](const char* name, const QString& caption, auto run) {
    connect(add(name, caption), &QAction::triggered, this, [this, run] {
      if (TDBGridEh* g = focusedGrid())
        guarded(uiPrompter(), [&] { run(*g, uiPrompter(), uiFileSystem()); });
      updateActions();
    });
  };
  fileCommand("acGridSaveSelection", "Сохранить выделенный текст как ...",
              [](TDBGridEh& g, Prompter& p, platform::FileSystem& fs) {
                GridCommands::saveSelection(g, p, fs);
              });
  fileCommand("acGridLoad", "&Загрузить информацию из файла ...",
              [](TDBGridEh& g, Prompter& p, platform::FileSystem& fs) {
                GridCommands::loadFromFile(g, p, fs);
              });
  fileCommand("acGridSaveSQL", "Сохранение всей информации в SQL-виде",
              [](TDBGridEh& g, Prompter& p, platform::FileSystem& fs) {
                GridCommands::saveAsSQL(&g, p, fs);
              });
  add("acGridExport", "Экспорт данных (в 12 различных форматов)");
  onGrid("acGridExport", [](TDBGridEh& g) {
    ExportDialog dialog(g, QApplication::activeWindow());
    dialog.exec();
  });
  add("acGridImport", "Импорт данных (из 4 различных форматов)");
  onGrid("acGridImport", [](TDBGridEh& g) {
    if (!g.dataSet() || !g.dataSet()->isActive()) return;
    ImportWizard wizard(g, QApplication::activeWindow());
    wizard.exec();
  });
  connect(add("acGridViewSQL", "&Просмотреть SQL-запрос"), &QAction::triggered, this, [this] {
    if (TDBGridEh* g = focusedGrid()) guarded(uiPrompter(), [&] { viewSQL(*g); });
  });
  add("acGridProps", "&Свойства таблицы");
  onGrid("acGridProps", [](TDBGridEh& g) { GridCommands::properties(g); });
  add("acGridSaveState", "Сохранить состояние таблицы");
  onGrid("acGridSaveState", [](TDBGridEh& g) { GridCommands::saveState(g); });
  add("acGridRestoreState", "Восстановить состояние таблицы");
  onGrid("acGridRestoreState", [](TDBGridEh& g) { GridCommands::restoreState(g); });
  add("acGridSearchMode", "Режим поиска", QKeySequence(Qt::CTRL | Qt::Key_F));
  onGrid("acGridSearchMode", [](TDBGridEh& g) { g.setSearchMode(!g.searchMode()); });
  add("acGridFilterCurrent", "Фильтрация по текущей позиции", QKeySequence(Qt::ALT | Qt::Key_F));
  onGrid("acGridFilterCurrent", [](TDBGridEh& g) { GridCommands::filterByCurrent(g); });
  add("acGridClearFilter", "Очистить фильтр", QKeySequence(Qt::ALT | Qt::Key_Delete));
  onGrid("acGridClearFilter", [](TDBGridEh& g) { GridCommands::clearFilter(g); });
  QAction* filterDialog = add("acGridFilterDialog", "Фильтрация таблицы");
  filterDialog->setVisible(false);
  connect(filterDialog, &QAction::triggered, this, [this] {
    if (TDBGridEh* g = focusedGrid()) {
      TfmFilterDialog dialog(*g, QApplication::activeWindow());
      dialog.exec();
    }
  });
  add("acGridClearOrderFilter", "Очистить фильтр таблицы")->setVisible(false);
  onGrid("acGridClearOrderFilter", [](TDBGridEh& g) { GridCommands::clearFilter(g); });
  add("acGridReconnect", "Переподключиться");
  onGrid("acGridReconnect", [](TDBGridEh& g) { GridCommands::reconnect(g, uiSettingsStore()); });
  connect(add("acWindowList", "Список окон", QKeySequence(Qt::CTRL | Qt::Key_W)),
          &QAction::triggered, this, [this] {
            TfmWindowList list(frame_, QApplication::activeWindow());
            list.exec();
          });
  add("acSQLMonitor", "SQL монитор");
  add("acWISQL", "WISQL");
  add("acViewFilterText", "Просмотреть текст фильтра");
}

void TdmApps::viewSQL(TDBGridEh& grid) {
  QString sql = GridCommands::sqlText(grid);
  TfmSQLText* viewer = nullptr;
  if (QApplication::activeModalWidget()) {
    viewer = TMDIChild::CreateNotChild<TfmSQLText>(frame_, true);
    viewer->setText(sql);
    viewer->show();
  } else {
    viewer = TMDIChild::Create<TfmSQLText>(frame_);
    viewer->setText(sql);
  }
}

void TdmApps::printTable() {
  TDBGridEh* grid = nullptr;
  if (TMDIChild* doc = activeDocument()) grid = gridOf(doc->focusWidget());
  if (!grid && !frame_) grid = gridOf(QApplication::focusWidget());
  if (grid) guarded(uiPrompter(), [&] { GridCommands::print(*grid, *printer_); });
}

void TdmApps::buildToolActions() {
  connect(add("acDopolnCalc", "Калькулятор", QKeySequence(Qt::ALT | Qt::Key_C)),
          &QAction::triggered, this, [] {
            TfmCalculator calc(QApplication::activeWindow());
            calc.exec();
          });
  connect(add("acDopolnBufer", "Буфер", QKeySequence(Qt::ALT | Qt::Key_B)), &QAction::triggered,
          this, [this] { guarded(uiPrompter(), [&] { TMDIChild::Create<TfmBufer>(frame_); }); });
  connect(add("acDopolnCalendar", "Календарь", QKeySequence(Qt::CTRL | Qt::Key_K)),
          &QAction::triggered, this,
          [this] { guarded(uiPrompter(), [&] { TMDIChild::Create<TfmCalendar>(frame_); }); });
}

void TdmApps::buildGridMenu() {
  gridMenu_ = new QMenu;
  gridMenu_->setObjectName("pmGrid");
  QMenu* clip = gridMenu_->addMenu("Операции с буфером обмена");
  for (const char* n :
       {"acEditCut", "acEditCopy", "acEditPaste", "acEditSelectAll", "acEditUndo", "acEditDelete"})
    clip->addAction(action(n));
  QMenu* tables = gridMenu_->addMenu("Операции с таблицами");
  for (const char* n : {"acGridSelectAll", "acGridCopy", "acGridPaste", "acGridCut", "acGridDelete",
                        "acGridPreview"})
    tables->addAction(action(n));
  QMenu* io = gridMenu_->addMenu("Экспорт/Импорт");
  for (const char* n :
       {"acGridSaveSelection", "acGridSaveSQL", "acGridLoad", "acGridExport", "acGridImport"})
    io->addAction(action(n));
  for (const char* n :
       {"acGridViewSQL", "acGridProps", "acGridSaveState", "acGridRestoreState", "acGridSearchMode",
        "acGridFilterCurrent", "acGridClearFilter", "acGridReconnect"})
    gridMenu_->addAction(action(n));
}

QMenu* TdmApps::gridMenu() {
  updateActions();
  return gridMenu_;
}

void TdmApps::updateActions() {
  using S = db::DataSet::State;
  TDBGridEh* grid = focusedGrid();
  db::DataSet* ds = grid ? grid->dataSet() : nullptr;
  bool active = ds && ds->isActive();
  bool editing = active && (ds->state() == S::Edit || ds->state() == S::Insert);
  bool modify = active && ds->canModify() && !(grid && grid->searchMode());
  auto set = [this](const char* name, bool on) {
    if (QAction* a = action(name)) a->setEnabled(on);
  };
  set("acDataSetFirst", active && !ds->bof());
  set("acDataSetPrior", active && !ds->bof());
  set("acDataSetNext", active && !ds->eof());
  set("acDataSetLast", active && !ds->eof());
  set("acDataSetEdit", modify && !editing && !ds->isEmpty());
  set("acDataSetInsert", modify && !editing);
  set("acDataSetAppend", modify && !editing);
  set("acDataSetDelete", modify && !ds->isEmpty());
  set("acDataSetPost", editing);
  set("acDataSetCancel", editing);
  set("acDataSetRefresh", active);
  set("acDataSetShowFields", active);
  set("acDataSetLocate", active);
  set("acDataSetFilter", active && grid);
  set("acGridCut", grid && grid->canEdit(TDBGridEh::kCut));
  set("acGridCopy", grid && grid->canEdit(TDBGridEh::kCopy));
  set("acGridPaste", grid && grid->canEdit(TDBGridEh::kPaste));
  set("acGridDelete", grid && grid->canEdit(TDBGridEh::kDelete));
  set("acGridSelectAll", grid && grid->canEdit(TDBGridEh::kSelectAll));
  if (QAction* a = action("acGridSearchMode"))
    a->setText(grid && grid->searchMode() ? "Режим редактирования" : "Режим поиска");
}

}  // namespace klonar::framework::ui
