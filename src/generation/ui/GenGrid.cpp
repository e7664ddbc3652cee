#include "generation/ui/GenGrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <algorithm>

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/GridStateStore.h"
#include "framework/QueryOrder.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/EditButtonDelegate.h"
#include "framework/ui/GridHeader.h"
#include "framework/ui/GridMenu.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/UiServices.h"

namespace klonar::generation::ui {

using framework::ui::qs;

namespace {

// Wide enough for the title (its longest line) and for what the field holds: a check box,
// a number, or the column's characters of text (by default up to 22).
int initialWidth(const ColumnDef& c, const db::Field& f, const QFontMetrics& fm) {
  int digit = fm.horizontalAdvance('0');
  int chars = c.chars > 0 ? c.chars : std::clamp(f.size(), 6, 22);
  int content = c.checkBox()                 ? 24
                : db::isStringType(f.type()) ? digit * chars + 12
                                             : digit * 8 + 12;
  int title = 0;
  for (const QString& line : qs(c.title).split('\n'))
    title = std::max(title, fm.horizontalAdvance(line));
  return std::max(title + 16, content);
}

}  // namespace

GenGrid::GenGrid(const char* name, const QString& accessibleName,
                 const std::vector<ColumnDef>& columns, QWidget* parent)
    : TDBGridEh(parent), columns_(columns) {
  setObjectName(name);
  description().name = name;
  setOwnerClassName("TfmGenDB");
  view()->setAccessibleName(accessibleName);
  setAccessibleName(accessibleName);
  if (framework::SettingsStore* store = framework::ui::uiSettingsStore())
    saver_ = std::make_unique<framework::GridStateStore>(*store, framework::ui::uiProgramName());
  stateSaver = saver_.get();
  framework::ui::GridMenu::attach(*this);
  header()->viewport()->installEventFilter(this);
  view()->viewport()->installEventFilter(this);
  // Leaving the grid for another control of the same window posts the pending row; a box,
  // a menu or another program taking the focus does not.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && now && isAncestorOf(old) && !isAncestorOf(now) && now->window() == window())
      postPending();
  });
}

GenGrid::~GenGrid() {
  unbind();
}

void GenGrid::bind(db::DataSet& ds, framework::QueryOrder& order) {
  ds_ = &ds;
  order_ = &order;
  // A post from anywhere (the tool bar's "Сохранить запись", a command) takes what the
  // cell editor holds, as the row the user sees.
  beforePost_ = ds.beforePost;
  ds.beforePost = [this](db::DataSet& d) {
    commitEdit();
    if (beforePost_) beforePost_(d);
  };
  dataSetName = objectName().toStdString();
  sortFilter = &order;
  setDataSet(&ds);
}

void GenGrid::unbind() {
  if (ds_) ds_->beforePost = beforePost_;
  sortFilter = nullptr;
  order_ = nullptr;
  ds_ = nullptr;
  setDataSet(nullptr);
}

const ColumnDef* GenGrid::columnDef(const std::string& field) const {
  for (const ColumnDef& c : columns_)
    if (text::sameText(c.field, field)) return &c;
  return nullptr;
}

QString GenGrid::titleHint(int logical) const {
  if (!ds_ || logical < 0 || logical >= ds_->fieldCount()) return {};
  const ColumnDef* c = columnDef(ds_->field(logical).name());
  if (!c) return {};
  QStringList lines;
  for (const char* line : c->hint)
    lines << QString::fromUtf8(line);
  return lines.join('\n');
}

void GenGrid::layoutColumns() {
  if (laidOut_ || !ds_ || ds_->fieldCount() == 0) return;
  laidOut_ = true;
  for (const ColumnDef& c : columns_) {
    if (!ds_->findField(c.field)) continue;
    setColumnCaption(c.field, c.title);
    if (c.checkBox()) setCheckBoxField(c.field, "Y", "N", c.nullPartial);
  }
  framework::GridDescription& d = description();
  QFontMetrics fm = view()->fontMetrics();
  for (framework::GridColumn& col : d.columns) {
    const ColumnDef* c = columnDef(col.fieldName);
    col.visible = c && c->visible();
    if (c) col.width = initialWidth(*c, ds_->field(col.fieldName), fm);
  }
  takeDefaultMarkers(d);
  applyDescription();
  orderColumns();
  installEditButtons();
  if (saver_) {
    saver_->restore(description());
    applyDescription();
  }
  if (order_) order_->DBGridEh = &description();
}

void GenGrid::takeDefaultMarkers(framework::GridDescription& d) {
  if (!order_ || !order_->DBGridEh) return;
  for (const framework::GridColumn& def : order_->DBGridEh->columns) {
    if (def.sortMarker == framework::SortMarker::None) continue;
    for (framework::GridColumn& col : d.columns) {
      if (!text::sameText(col.fieldName, def.fieldName)) continue;
      col.sortMarker = def.sortMarker;
      col.sortIndex = def.sortIndex;
    }
  }
}

void GenGrid::orderColumns() {
  int visual = 0;
  for (const ColumnDef& c : columns_) {
    db::Field* f = ds_->findField(c.field);
    if (!f) continue;
    header()->moveSection(header()->visualIndex(f->index()), visual++);
  }
}

void GenGrid::installEditButtons() {
  for (const ColumnDef& c : columns_) {
    db::Field* f = ds_->findField(c.field);
    if (!f || c.button == EditButton::None) continue;
    EditButton kind = c.button;
    auto choose = [this, kind](const std::string& current) -> std::optional<std::string> {
      if (!onEditButton) return std::nullopt;
      std::optional<QString> chosen = onEditButton(kind, framework::ui::qs(current));
      if (!chosen) return std::nullopt;
      return framework::ui::ss(*chosen);
    };
    QString hint = kind == EditButton::Script ? QStringLiteral("Выбор названия файла") : QString();
    view()->setItemDelegateForColumn(f->index(),
                                     new framework::ui::EditButtonDelegate(*this, choose, hint));
  }
}

void GenGrid::saveAtClose() {
  if (saver_) saver_->saveAtClose(description());
}

void GenGrid::focusColumn(int logical) {
  if (!ds_ || !ds_->isActive() || ds_->isEmpty()) return;
  QModelIndex cell = model()->index(ds_->currentRow(), logical);
  view()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

void GenGrid::postPending() {
  if (!ds_ || !ds_->isActive()) return;
  if (ds_->state() != db::DataSet::State::Edit && ds_->state() != db::DataSet::State::Insert)
    return;
  db::DataSet* ds = ds_;
  framework::ui::guarded(framework::ui::uiPrompter(), [ds] { ds->checkBrowseMode(); });
}

bool GenGrid::eventFilter(QObject* watched, QEvent* event) {
  // A title click reopens the dataset in its new order: the row being typed is posted
  // first rather than lost with the old rows.
  if (watched == header()->viewport() && event->type() == QEvent::MouseButtonPress) postPending();
  if (watched == header()->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    QString hint = titleHint(header()->logicalIndexAt(help->pos()));
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, header());
    return true;
  }
  if (watched == view()->viewport() && event->type() == QEvent::ContextMenu && checkMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(event);
    int logical = view()->columnAt(menu->pos().x());
    if (logical >= 0 && model()->isCheckBoxColumn(logical)) {
      view()->setFocus(Qt::PopupFocusReason);
      focusColumn(logical);
      checkMenu->exec(menu->globalPos());
      return true;
    }
  }
  return TDBGridEh::eventFilter(watched, event);
}

}  // namespace klonar::generation::ui
