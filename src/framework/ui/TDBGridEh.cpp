#include "framework/ui/TDBGridEh.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/Prompter.h"
#include "framework/QueryOrder.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/GridDelegate.h"
#include "framework/ui/GridFooter.h"
#include "framework/ui/GridHeader.h"
#include "framework/ui/GridView.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

namespace {

SortMarker turned(SortMarker m) {
  return m == SortMarker::Down ? SortMarker::Up : SortMarker::Down;
}

}  // namespace

TDBGridEh::TDBGridEh(QWidget* parent) : QWidget(parent) {
  setObjectName("deBrows");
  desc_.name = "deBrows";
  view_ = new GridView(this);
  view_->report = [](const QString& t) { uiPrompter().errorBox(ss(t)); };
  view_->editStarted = [this](const QModelIndex& index) {
    if (ds_ && ds_->isActive() && ds_->state() == db::DataSet::State::Browse && ds_->canModify() &&
        !model_->readOnly() && ds_->currentRow() == index.row())
      guarded(uiPrompter(), [&] { ds_->edit(); });
  };
  view_->setObjectName("view");
  header_ = new GridHeader(view_);
  view_->setHorizontalHeader(header_);
  model_ = new DataSetModel(this);
  view_->setModel(model_);
  view_->setItemDelegate(
      new GridDelegate(view_, [this] { return ds_ && ds_->isActive() ? ds_->currentRow() : -1; }));
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->setFrameShape(QFrame::NoFrame);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view_->installEventFilter(this);
  setFocusProxy(view_);

  footer_ = new GridFooter(header_, this);
  footer_->textOf = [this](int row, int logical) { return footerText(row, logical); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(footer_);

  header_->columnOf = [this](int logical) -> const GridColumn* {
    return logical >= 0 && logical < static_cast<int>(byLogical_.size()) ? &byLogical_[logical]
                                                                         : nullptr;
  };
  header_->sortedCount = [this] { return sortedCount(); };
  header_->filterEdited = [this](int logical, const QString& t) {
    GridColumn* c = columnAt(logical);
    if (!c || qs(c->filterText) == t) return;
    c->filterText = ss(t);
    applyFilter();
  };
  model_->titleOf = [this](int column) { return columnTitle(column); };

  connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
    clickTitle(logical, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  });
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    header_->layoutEditors();
    footer_->update();
  });
  connect(model_, &DataSetModel::modelReset, this, [this] { rebuildColumns(); });
  connect(model_, &DataSetModel::cursorRowChanged, this, [this](int row) { followCursor(row); });
  connect(model_, &DataSetModel::newRowStarted, this, [this](int row) { startNewRow(row); });
  connect(model_, &DataSetModel::modelAboutToBeReset, this, [this] {
    if (view_->currentIndex().isValid()) lastColumn_ = view_->currentIndex().column();
  });
  connect(model_, &DataSetModel::dataChanged, footer_, [this] { footer_->update(); });
  connect(model_, &DataSetModel::rowsInserted, footer_, [this] { footer_->update(); });
  connect(model_, &DataSetModel::rowsRemoved, footer_, [this] { footer_->update(); });
  connect(model_, &DataSetModel::editFailed, this,
          [](const QString& t) { uiPrompter().errorBox(ss(t)); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& cur) { viewRowChanged(cur.row()); });
}

TDBGridEh::~TDBGridEh() {
  model_->setDataSet(nullptr);
}

QTableView* TDBGridEh::view() const {
  return view_;
}

void TDBGridEh::setDataSet(db::DataSet* ds) {
  ds_ = ds;
  desc_.dataSet = ds;
  model_->setDataSet(ds);
  rebuildColumns();
  followCursor(ds && ds->isActive() ? ds->currentRow() : -1);
}

GridColumn* TDBGridEh::columnAt(int logical) {
  return logical >= 0 && logical < static_cast<int>(byLogical_.size()) ? &byLogical_[logical]
                                                                       : nullptr;
}

const GridColumn* TDBGridEh::column(const std::string& field) const {
  for (const GridColumn& c : byLogical_)
    if (text::sameText(c.fieldName, field)) return &c;
  return nullptr;
}

void TDBGridEh::rebuildColumns() {
  std::vector<GridColumn> old = std::move(byLogical_);
  byLogical_.clear();
  int n = ds_ ? ds_->fieldCount() : 0;
  for (int i = 0; i < n; ++i) {
    const db::Field& f = ds_->field(i);
    auto it = std::find_if(old.begin(), old.end(), [&](const GridColumn& c) {
      return text::sameText(c.fieldName, f.name());
    });
    if (it != old.end()) {
      byLogical_.push_back(*it);
      continue;
    }
    GridColumn c;
    c.fieldName = f.name();
    auto cap = captions_.find(text::upper(f.name()));
    c.ownCaption = cap != captions_.end();
    c.titleCaption =
        c.ownCaption ? cap->second : (f.displayLabel.empty() ? f.name() : f.displayLabel);
    c.visible = f.visible;
    c.fieldType = f.type();
    QFontMetrics fm = view_->fontMetrics();
    int digit = fm.horizontalAdvance('0');
    int chars = isStringType(f.type()) ? std::clamp(f.size(), 6, 30) : 10;
    c.width = std::max(fm.horizontalAdvance(qs(c.titleCaption)) + 16, digit * chars + 12);
    if (f.type() == db::FieldType::Date || f.type() == db::FieldType::Timestamp)
      c.width = std::max(c.width, fm.horizontalAdvance("00.00.0000") + 14);
    byLogical_.push_back(std::move(c));
  }
  pushColumnsToView();
}

void TDBGridEh::pushColumnsToView() {
  syncing_ = true;
  for (int i = 0; i < static_cast<int>(byLogical_.size()) && i < header_->count(); ++i) {
    const GridColumn& c = byLogical_[i];
    header_->setSectionHidden(i, !c.visible);
    if (!desc_.autoFitColWidths) header_->resizeSection(i, c.width);
  }
  header_->setSectionResizeMode(desc_.autoFitColWidths ? QHeaderView::Stretch
                                                       : QHeaderView::Interactive);
  header_->setFilterRowVisible(desc_.filterRowVisible);
  header_->refreshFilters();
  header_->viewport()->update();
  footer_->setRowCount(desc_.footerRowCount);
  if (desc_.rowLines > 0)
    view_->verticalHeader()->setDefaultSectionSize(desc_.rowLines * view_->fontMetrics().height() +
                                                   6);
  syncing_ = false;
}

GridDescription& TDBGridEh::description() {
  desc_.dataSet = ds_;
  desc_.hasDataSource = true;
  desc_.columns.clear();
  for (int v = 0; v < header_->count(); ++v) {
    int logical = header_->logicalIndex(v);
    GridColumn* c = columnAt(logical);
    if (!c) continue;
    if (!header_->isSectionHidden(logical) && header_->sectionSize(logical) > 0)
      c->width = header_->sectionSize(logical);
    c->visible = !header_->isSectionHidden(logical);
    desc_.columns.push_back(*c);
  }
  return desc_;
}

void TDBGridEh::applyDescription() {
  for (const GridColumn& d : desc_.columns) {
    for (GridColumn& c : byLogical_)
      if (text::sameText(c.fieldName, d.fieldName)) c = d;
  }
  pushColumnsToView();
  header_->viewport()->update();
}

void TDBGridEh::setColumnCaption(const std::string& field, const std::string& caption) {
  captions_[text::upper(field)] = caption;
  for (GridColumn& c : byLogical_) {
    if (text::sameText(c.fieldName, field)) {
      c.titleCaption = caption;
      c.ownCaption = true;
    }
  }
  header_->viewport()->update();
}

void TDBGridEh::setCheckBoxField(const std::string& field, std::string checked,
                                 std::string unchecked, bool nullPartial) {
  model_->setCheckBoxField(field, std::move(checked), std::move(unchecked), nullPartial);
  view_->viewport()->update();
}

void TDBGridEh::setFilterRowVisible(bool visible) {
  desc_.filterRowVisible = visible;
  header_->setFilterRowVisible(visible);
}

void TDBGridEh::setFooterRowCount(int rows) {
  desc_.footerRowCount = rows;
  footer_->setRowCount(rows);
}

void TDBGridEh::setFooter(const std::string& field, FooterKind kind, std::string text) {
  footers_[text::upper(field)] = {kind, std::move(text)};
  desc_.sumListActive = true;
  footer_->update();
}

QString TDBGridEh::footerText(int row, int logical) const {
  if (row != 0 || !ds_ || !ds_->isActive() || logical >= ds_->fieldCount()) return {};
  auto it = footers_.find(text::upper(ds_->field(logical).name()));
  if (it == footers_.end()) return {};
  switch (it->second.first) {
    case FooterKind::Count:
      return QString::number(ds_->recordCount());
    case FooterKind::Sum: {
      if (!desc_.sumListActive) return {};
      double sum = 0;
      for (int r = 0; r < ds_->recordCount(); ++r) {
        const db::Value& v = ds_->valueAt(r, logical);
        if (!v.isNull()) {
          try {
            sum += v.toDouble();
          } catch (const std::exception&) {
          }
        }
      }
      return qs(db::formatDouble(sum));
    }
    case FooterKind::Text:
      return qs(it->second.second);
    case FooterKind::None:
      break;
  }
  return {};
}

void TDBGridEh::setAutoFitColWidths(bool on) {
  desc_.autoFitColWidths = on;
  header_->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

bool TDBGridEh::canEdit(EditAction action) const {
  if (!(editActions & action) || !ds_ || !ds_->isActive()) return false;
  switch (action) {
    case kCopy:
    case kSelectAll:
      return !ds_->isEmpty();
    case kPaste:
      return ds_->canModify() && !searchMode_ && !model_->readOnly() &&
             !QApplication::clipboard()->text().isEmpty();
    case kCut:
    case kDelete:
      return ds_->canModify() && !searchMode_ && !model_->readOnly() && !ds_->isEmpty();
  }
  return false;
}

QString TDBGridEh::columnTitle(int logical) const {
  if (logical < 0 || logical >= static_cast<int>(byLogical_.size())) {
    if (ds_ && logical >= 0 && logical < ds_->fieldCount()) return qs(ds_->field(logical).name());
    return {};
  }
  return qs(byLogical_[logical].titleCaption);
}

std::vector<int> TDBGridEh::visibleColumns() const {
  std::vector<int> out;
  for (int v = 0; v < header_->count(); ++v) {
    int logical = header_->logicalIndex(v);
    if (!header_->isSectionHidden(logical)) out.push_back(logical);
  }
  return out;
}

int TDBGridEh::columnWidth(int logical) const {
  return header_->sectionSize(logical);
}

QString TDBGridEh::cellText(int row, int logical) const {
  if (!ds_ || row < 0 || row >= ds_->recordCount() || logical < 0 || logical >= ds_->fieldCount())
    return {};
  return qs(ds_->valueAt(row, logical).text());
}

TDBGridEh::Block TDBGridEh::selectedBlock() const {
  Block b;
  std::set<int> rows, cols;
  for (const QModelIndex& i : view_->selectionModel()->selectedIndexes()) {
    rows.insert(i.row());
    cols.insert(i.column());
  }
  int n = ds_ && ds_->isActive() ? ds_->recordCount() : 0;
  if (rows.empty()) {
    for (int r = 0; r < n; ++r)
      rows.insert(r);
  }
  for (int r : rows)
    if (r < n) b.rows.push_back(r);
  for (int logical : visibleColumns())
    if (cols.empty() || cols.count(logical)) b.columns.push_back(logical);
  return b;
}

void TDBGridEh::copySelection() {
  if (!canEdit(kCopy)) return;
  Block b = selectedBlock();
  QStringList lines;
  for (int r : b.rows) {
    QStringList cells;
    for (int c : b.columns)
      cells << cellText(r, c);
    lines << cells.join('\t');
  }
  QApplication::clipboard()->setText(lines.join('\n'));
}

void TDBGridEh::cutSelection() {
  if (!canEdit(kCut)) return;
  copySelection();
  Block b = selectedBlock();
  guarded(uiPrompter(), [&] {
    for (int r : b.rows) {
      ds_->setRecNo(r + 1);
      ds_->edit();
      for (int c : b.columns)
        ds_->field(c).setNull();
      ds_->post();
    }
  });
}

void TDBGridEh::pasteClipboard() {
  if (!canEdit(kPaste)) return;
  QString t = QApplication::clipboard()->text();
  t.remove('\r');
  if (t.endsWith('\n')) t.chop(1);
  QStringList lines = t.split('\n');
  QModelIndex cur = view_->currentIndex();
  int row = cur.isValid() ? cur.row() : 0;
  int visual = cur.isValid() ? header_->visualIndex(cur.column()) : 0;
  guarded(uiPrompter(), [&] {
    for (int i = 0; i < lines.size(); ++i) {
      if (row + i < ds_->recordCount()) {
        ds_->setRecNo(row + i + 1);
        ds_->edit();
      } else {
        ds_->append();
      }
      QStringList cells = lines[i].split('\t');
      int v = visual;
      for (const QString& cell : cells) {
        while (v < header_->count() && header_->isSectionHidden(header_->logicalIndex(v)))
          ++v;
        if (v >= header_->count()) break;
        db::Field& f = ds_->field(header_->logicalIndex(v));
        if (cell.isEmpty() && !isStringType(f.type()))
          f.setNull();
        else
          f.setText(ss(cell));
        ++v;
      }
      ds_->post();
    }
  });
}

void TDBGridEh::deleteSelection() {
  if (!canEdit(kDelete)) return;
  QModelIndexList whole = view_->selectionModel()->selectedRows();
  if (!whole.isEmpty()) {
    if (uiPrompter().askYesNo("Удалить выделенные записи?", "Удаление", Icon::Warning) !=
        Answer::Yes)
      return;
    std::vector<int> rows;
    for (const QModelIndex& i : whole)
      rows.push_back(i.row());
    std::sort(rows.rbegin(), rows.rend());
    guarded(uiPrompter(), [&] {
      for (int r : rows) {
        ds_->setRecNo(r + 1);
        ds_->remove();
      }
    });
    return;
  }
  Block b = selectedBlock();
  if (view_->selectionModel()->selectedIndexes().isEmpty()) {
    QModelIndex cur = view_->currentIndex();
    if (!cur.isValid()) return;
    b.rows = {cur.row()};
    b.columns = {cur.column()};
  }
  guarded(uiPrompter(), [&] {
    for (int r : b.rows) {
      ds_->setRecNo(r + 1);
      ds_->edit();
      for (int c : b.columns)
        ds_->field(c).setNull();
      ds_->post();
    }
  });
}

void TDBGridEh::selectAllRows() {
  if (canEdit(kSelectAll)) view_->selectAll();
}

void TDBGridEh::setSearchMode(bool on) {
  searchMode_ = on;
  searchText_.clear();
  model_->setReadOnly(on);
  view_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
}

bool TDBGridEh::searchType(const QString& typed) {
  if (!searchMode_ || !ds_ || !ds_->isActive()) return false;
  std::string field = currentFieldName();
  if (field.empty()) return false;
  QString wanted = searchText_ + typed;
  bool found = false;
  guarded(uiPrompter(), [&] {
    found = ds_->locate(field, db::Value::text(ss(wanted)), {true, true});
  });
  if (found) searchText_ = wanted;
  return found;
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress && searchMode_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) {
      searchText_.chop(1);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      searchText_.clear();
      return true;
    }
    QString t = key->text();
    if (!t.isEmpty() && t[0].isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
      searchType(t);
      return true;
    }
  }
  if (watched == view_ && event->type() == QEvent::KeyPress && !searchMode_) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter moves like Tab.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !view_->indexWidget(view_->currentIndex())) {
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(view_, &tab);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TDBGridEh::commitEdit() {
  return view_->commitEditor();
}

void TDBGridEh::cancelEdit() {
  view_->discardEditor();
}

int TDBGridEh::firstEditableColumn() const {
  int first = -1;
  for (int v = 0; v < header_->count(); ++v) {
    int logical = header_->logicalIndex(v);
    if (header_->isSectionHidden(logical)) continue;
    if (first < 0) first = logical;
    if (model_->flags(model_->index(0, logical)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
      return logical;
  }
  return first;
}

int TDBGridEh::currentColumn() const {
  QModelIndex cur = view_->currentIndex();
  if (cur.isValid()) return cur.column();
  for (int v = 0; v < header_->count(); ++v)
    if (!header_->isSectionHidden(header_->logicalIndex(v))) return header_->logicalIndex(v);
  return -1;
}

std::string TDBGridEh::currentFieldName() const {
  int c = currentColumn();
  return ds_ && c >= 0 && c < ds_->fieldCount() ? ds_->field(c).name() : std::string();
}

int TDBGridEh::sortedCount() const {
  return static_cast<int>(std::count_if(byLogical_.begin(), byLogical_.end(), [](const auto& c) {
    return c.sortMarker != SortMarker::None;
  }));
}

void TDBGridEh::renumberSort() {
  std::vector<GridColumn*> marked;
  for (GridColumn& c : byLogical_)
    if (c.sortMarker != SortMarker::None) marked.push_back(&c);
  std::stable_sort(marked.begin(), marked.end(),
                   [](auto* a, auto* b) { return a->sortIndex < b->sortIndex; });
  int i = 1;
  for (GridColumn* c : marked)
    c->sortIndex = i++;
  for (GridColumn& c : byLogical_)
    if (c.sortMarker == SortMarker::None) c.sortIndex = 0;
}

void TDBGridEh::clickTitle(int logical, bool add) {
  GridColumn* c = columnAt(logical);
  if (!c || !c->titleButton) return;
  if (add) {
    if (c->sortMarker == SortMarker::None) {
      c->sortMarker = SortMarker::Down;
      c->sortIndex = sortedCount() + 1000;
    } else {
      c->sortMarker = turned(c->sortMarker);
    }
  } else {
    bool only = c->sortMarker != SortMarker::None && sortedCount() == 1;
    SortMarker next = only ? turned(c->sortMarker) : SortMarker::Down;
    for (GridColumn& o : byLogical_)
      o.sortMarker = SortMarker::None;
    c->sortMarker = next;
    c->sortIndex = 1;
  }
  renumberSort();
  header_->viewport()->update();
  applySort();
  emit sortChanged();
}

void TDBGridEh::clickTitle(const std::string& field, bool add) {
  for (int i = 0; i < static_cast<int>(byLogical_.size()); ++i)
    if (text::sameText(byLogical_[i].fieldName, field)) clickTitle(i, add);
}

void TDBGridEh::setColumnFilter(const std::string& field, const std::string& filterText) {
  for (GridColumn& c : byLogical_)
    if (text::sameText(c.fieldName, field)) c.filterText = filterText;
  header_->refreshFilters();
}

void TDBGridEh::clearFilters() {
  for (GridColumn& c : byLogical_)
    c.filterText.clear();
  header_->refreshFilters();
}

void TDBGridEh::applySort() {
  if (sortLocal) {
    uiPrompter().errorBox(QueryOrder::localSortError(dataSetName));
    return;
  }
  if (!sortFilter) return;
  description();
  sortFilter->DBGridEh = &desc_;
  sortFilter->apply();
}

void TDBGridEh::applyFilter() {
  if (!sortFilter || filterLocal) return;
  description();
  sortFilter->DBGridEh = &desc_;
  sortFilter->apply();
  emit filterChanged();
}

void TDBGridEh::followCursor(int row) {
  if (syncing_) return;
  syncing_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    QModelIndex cur = view_->currentIndex();
    if (!cur.isValid() || cur.row() != row) {
      int col = cur.isValid() ? cur.column() : lastColumn_;
      if (col < 0 || col >= model_->columnCount()) col = currentColumn();
      view_->selectionModel()->setCurrentIndex(model_->index(row, std::max(0, col)),
                                               QItemSelectionModel::NoUpdate);
    }
  }
  view_->viewport()->update();
  syncing_ = false;
}

void TDBGridEh::startNewRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  syncing_ = true;
  view_->selectionModel()->setCurrentIndex(model_->index(row, std::max(0, firstEditableColumn())),
                                           QItemSelectionModel::ClearAndSelect);
  view_->scrollTo(view_->currentIndex());
  view_->viewport()->update();
  syncing_ = false;
}

void TDBGridEh::viewRowChanged(int row) {
  if (syncing_ || model_->changingRows() || !ds_ || !ds_->isActive() || row < 0) return;
  // A row change that a nested one has already overtaken.
  if (view_->currentIndex().row() != row) return;
  if (ds_->currentRow() == row) return;
  bool ok = guarded(uiPrompter(), [&] { ds_->setRecNo(row + 1); });
  if (!ok) followCursor(ds_->currentRow());
  view_->viewport()->update();
}

}  // namespace klonar::framework::ui
