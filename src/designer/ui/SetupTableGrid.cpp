#include "designer/ui/SetupTableGrid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

#include "base/Text.h"
#include "db/DataSet.h"
#include "designer/SetupQuery.h"
#include "designer/ui/LookupDelegate.h"
#include "designer/ui/LookupList.h"
#include "framework/GridStateStore.h"
#include "framework/QueryOrder.h"
#include "framework/ui/GridHeader.h"
#include "framework/ui/GridMenu.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TMDIChild.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using framework::ui::qs;
using framework::ui::TDBGridEh;

SetupTableGrid::Column SetupTableGrid::shown(std::string field, std::string caption, int chars) {
  return {std::move(field), std::move(caption), false, nullptr, {}, chars};
}

SetupTableGrid::Column SetupTableGrid::hidden(std::string field, std::string caption) {
  return {std::move(field), std::move(caption), true};
}

SetupTableGrid::Column SetupTableGrid::lookup(std::string caption, LookupList& list,
                                              std::string keyField, int chars) {
  return {list.nameField(), std::move(caption), false, &list, std::move(keyField), chars};
}

SetupTableGrid::SetupTableGrid(framework::ui::TMDIChild& window, const char* name,
                               const QString& accessibleName)
    : window_(window),
      ownDataSet_(std::make_unique<db::DataSet>()),
      ownOrder_(std::make_unique<framework::QueryOrder>(framework::ui::uiPrompter())) {
  grid_ = new TDBGridEh(&window);
  grid_->setObjectName(name);
  grid_->description().name = name;
  grid_->dataSetName = "iq" + std::string(name).substr(2);
  if (framework::SettingsStore* store = framework::ui::uiSettingsStore())
    ownSaver_ = std::make_unique<framework::GridStateStore>(*store, framework::ui::uiProgramName());
  ds_ = ownDataSet_.get();
  order_ = ownOrder_.get();
  saver_ = ownSaver_.get();
  order_->ClrOrder = false;
  order_->RefreshParams = true;
  grid_->sortFilter = order_;
  grid_->stateSaver = saver_;
  framework::ui::GridMenu::attach(*grid_);
  window.bindDataSet(*ds_);
  window.editsDataSet(*ds_, [this] { return leave(); });
  grid_->setDataSet(ds_);
  grid_->setAccessibleName(accessibleName);
  attachParts();
}

SetupTableGrid::SetupTableGrid(framework::ui::TfmChildEhBrows& window,
                               const QString& accessibleName)
    : window_(window), browser_(true) {
  grid_ = window.deBrows();
  ds_ = &window.iqBrows();
  order_ = &window.OrderSQLDataSet();
  saver_ = window.SaveDBGridEh1();
  window.editsDataSet(*ds_, [this] { return leave(); });
  grid_->setAccessibleName(accessibleName);
  attachParts();
}

SetupTableGrid::~SetupTableGrid() {
  ds_->removeObserver(this);
  if (grid_ && grid_->dataSet() == ownDataSet_.get()) grid_->setDataSet(nullptr);
}

void SetupTableGrid::attachParts() {
  grid_->view()->setAccessibleName(grid_->accessibleName());
  ds_->addObserver(this);
  connect(qApp, &QApplication::focusChanged, this, &SetupTableGrid::focusMoved);
}

void SetupTableGrid::bind(db::Connection& metadata, SetupTable table, std::vector<Column> columns,
                          SetupRowSources sources) {
  std::vector<SetupQuery::Column> shown;
  for (const Column& c : columns)
    shown.push_back(c.lookup ? SetupQuery::lookup(c.lookup->catalogue(), c.field, c.keyField)
                             : SetupQuery::plain(c.field));
  for (std::string& e : SetupQuery::sortExpressions(shown))
    order_->FieldNames.push_back(std::move(e));
  ds_->setConnection(&metadata);
  ds_->setCommandText(SetupQuery::select(table, shown));
  SetupTables::attach(*ds_, table, std::move(sources));
  bindShared(*ds_, std::move(columns));
}

void SetupTableGrid::bindShared(db::DataSet& ds, std::vector<Column> columns) {
  if (&ds != ds_) {
    ds_->removeObserver(this);
    ds_ = &ds;
    ds_->addObserver(this);
    window_.editsDataSet(*ds_, [this] { return leave(); });
    if (browser_)
      static_cast<framework::ui::TfmChildEhBrows&>(window_).setBrowseDataSet(ds_);
    else
      grid_->setDataSet(ds_);
  }
  columns_ = std::move(columns);
  for (const Column& c : columns_)
    if (!c.caption.empty()) grid_->setColumnCaption(c.field, c.caption);
}

void SetupTableGrid::setCheckBox(const std::string& field) {
  grid_->setCheckBoxField(field);
}

void SetupTableGrid::setHint(const std::string& field, std::string hint) {
  hints_.emplace_back(field, std::move(hint));
  grid_->header()->viewport()->installEventFilter(this);
}

std::string SetupTableGrid::hint(const std::string& field) const {
  for (const auto& [f, h] : hints_)
    if (text::sameText(f, field)) return h;
  return {};
}

bool SetupTableGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && grid_ && watched == grid_->header()->viewport()) {
    auto* help = static_cast<QHelpEvent*>(event);
    int logical = grid_->header()->logicalIndexAt(help->pos());
    std::string h = logical >= 0 && logical < ds_->fieldCount() ? hint(ds_->field(logical).name())
                                                                : std::string();
    if (h.empty()) {
      QToolTip::hideText();
      return false;
    }
    QToolTip::showText(help->globalPos(), qs(h), grid_->header()->viewport());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void SetupTableGrid::setEditButton(const std::string& field, EditButtonDelegate::Choose choose) {
  buttons_.emplace_back(field, std::move(choose));
}

void SetupTableGrid::followCurrentRow(std::vector<std::string> keyFields,
                                      std::function<void()> changed) {
  watchedKeys_ = std::move(keyFields);
  currentChanged_ = std::move(changed);
  lastKey_ = currentKey();
}

int SetupTableGrid::columnOf(const std::string& field) const {
  db::Field* f = ds_->findField(field);
  return f ? f->index() : -1;
}

void SetupTableGrid::installDelegates() {
  if (!lookupDelegates_.empty() || !buttonDelegates_.empty()) return;
  for (const Column& c : columns_) {
    int column = columnOf(c.field);
    if (!c.lookup || column < 0) continue;
    auto* d = new LookupDelegate(*grid_, *c.lookup, c.keyField, qs(c.caption), qs(hint(c.field)));
    grid_->view()->setItemDelegateForColumn(column, d);
    lookupDelegates_.emplace_back(c.field, d);
  }
  for (auto& [field, choose] : buttons_) {
    int column = columnOf(field);
    if (column < 0) continue;
    std::string caption = field;
    for (const Column& c : columns_)
      if (text::sameText(c.field, field)) caption = c.caption;
    auto* d = new EditButtonDelegate(*grid_, choose, qs(caption));
    grid_->view()->setItemDelegateForColumn(column, d);
    buttonDelegates_.emplace_back(field, d);
  }
}

void SetupTableGrid::hideColumns() {
  for (int i = 0; i < ds_->fieldCount(); ++i) {
    bool shownColumn = false;
    for (const Column& c : columns_)
      if (text::sameText(c.field, ds_->field(i).name())) shownColumn = !c.hidden;
    grid_->view()->setColumnHidden(i, !shownColumn);
  }
  grid_->description();  // the grid's columns take the visibility of the view
}

void SetupTableGrid::layOutColumns() {
  framework::GridDescription& d = grid_->description();
  int digit = grid_->view()->fontMetrics().horizontalAdvance('0');
  const QFontMetrics titles = grid_->header()->fontMetrics();
  for (framework::GridColumn& gc : d.columns) {
    for (const Column& c : columns_)
      if (c.chars > 0 && text::sameText(c.field, gc.fieldName)) gc.width = digit * c.chars + 12;
    // A title is read whole: room for its text, the section's margins and a sort marker.
    if (gc.visible)
      gc.width = std::max(gc.width, titles.horizontalAdvance(qs(gc.titleCaption)) + 30);
    if (initialSort_.empty()) continue;
    bool sorted = text::sameText(gc.fieldName, initialSort_);
    gc.sortMarker = sorted ? framework::SortMarker::Down : framework::SortMarker::None;
    gc.sortIndex = sorted ? 1 : 0;
  }
  grid_->applyDescription();
}

void SetupTableGrid::open() {
  grid_->setOwnerClassName(window_.formClassName());
  if (!ds_->isActive()) ds_->open();
  installDelegates();
  hideColumns();
  layOutColumns();
  // A settings store that cannot be read is reported and the grid keeps its first layout,
  // as the window's placement does.
  if (saver_ && framework::ui::guarded(framework::ui::uiPrompter(),
                                       [&] { saver_->restore(grid_->description()); }))
    grid_->applyDescription();
  reopen();
}

void SetupTableGrid::reopen() {
  if (ds_->isActive() && ds_->state() != db::DataSet::State::Browse) ds_->cancel();
  order_->DBGridEh = &grid_->description();
  order_->apply();
}

void SetupTableGrid::saveState() {
  if (saver_ && !browser_) saver_->saveAtClose(grid_->description());
}

bool SetupTableGrid::leave() {
  if (!ds_->isActive()) return true;
  db::DataSet::State s = ds_->state();
  if (s != db::DataSet::State::Edit && s != db::DataSet::State::Insert) return true;
  return framework::ui::guarded(framework::ui::uiPrompter(), [&] {
    db::Field* name = discardField_.empty() ? nullptr : ds_->findField(discardField_);
    if (s == db::DataSet::State::Insert && name && text::isBlank(name->asText()))
      ds_->cancel();
    else
      ds_->post();
  });
}

bool SetupTableGrid::inside(const QWidget* w) const {
  for (; w; w = w->parentWidget())
    if (w == grid_) return true;
  return false;
}

void SetupTableGrid::focusMoved(QWidget* old, QWidget* now) {
  // Only a move within the same window leaves the grid: a dialog, a menu or a drop-down
  // over it does not.
  if (leaving_ || !grid_ || !old || !now || !inside(old) || inside(now)) return;
  if (now->window() != grid_->window()) return;
  leaving_ = true;
  leave();
  leaving_ = false;
}

std::vector<db::Value> SetupTableGrid::currentKey() const {
  std::vector<db::Value> key;
  if (!ds_->isActive() || ds_->isEmpty()) return key;
  for (const std::string& f : watchedKeys_)
    key.push_back(ds_->field(f).value());
  return key;
}

void SetupTableGrid::watch() {
  if (!currentChanged_ || watching_) return;
  std::vector<db::Value> key = currentKey();
  if (key == lastKey_) return;
  lastKey_ = key;
  watching_ = true;
  framework::ui::guarded(framework::ui::uiPrompter(), currentChanged_);
  watching_ = false;
}

LookupDelegate* SetupTableGrid::lookupDelegate(const std::string& field) const {
  for (auto& [f, d] : lookupDelegates_)
    if (text::sameText(f, field)) return d;
  return nullptr;
}

EditButtonDelegate* SetupTableGrid::editButton(const std::string& field) const {
  for (auto& [f, d] : buttonDelegates_)
    if (text::sameText(f, field)) return d;
  return nullptr;
}

}  // namespace klonar::designer::ui
