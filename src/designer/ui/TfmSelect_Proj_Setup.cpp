#include "designer/ui/TfmSelect_Proj_Setup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "designer/SetupProjects.h"
#include "designer/ui/ErrorHooks.h"
#include "designer/ui/SetupTableGrid.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using framework::ui::guarded;
using framework::ui::ss;
using framework::ui::uiPrompter;

TfmSelect_Proj_Setup::TfmSelect_Proj_Setup(SetupProjects& setup) : setup_(setup) {
  setWindowTitle("Выбор проекта");
  resize(520, 360);
  grid_ = std::make_unique<SetupTableGrid>(*this, "Проекты");
  bbNew_ = new QPushButton("Новый проект", this);
  bbNew_->setObjectName("bbNew");
  bbNew_->setAutoDefault(false);
  bbNew_->setToolTip("Добавить проект: его номер даётся сам, название вводится в таблице");
  bbOk_ = new QPushButton("Выбрать", this);
  bbCancel_ = new QPushButton("Отмена", this);
  bbOk_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 6, 8, 8);
  buttons->addWidget(bbNew_);
  buttons->addStretch();
  buttons->addWidget(bbOk_);
  buttons->addWidget(bbCancel_);
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
  connect(bbNew_, &QPushButton::clicked, this, &TfmSelect_Proj_Setup::newProject);
  connect(bbOk_, &QPushButton::clicked, this, &TfmSelect_Proj_Setup::select);
  connect(bbCancel_, &QPushButton::clicked, this, &TfmSelect_Proj_Setup::cancel);
  QTableView* view = deBrows()->view();
  view->setEditTriggers(QAbstractItemView::EditKeyPressed);
  view->installEventFilter(this);
  connect(view, &QTableView::doubleClicked, this, &TfmSelect_Proj_Setup::select);
}

TfmSelect_Proj_Setup::~TfmSelect_Proj_Setup() = default;

bool TfmSelect_Proj_Setup::Execute(QMdiArea* owner, SetupProjects& setup) {
  auto* w = CreateNotChild<TfmSelect_Proj_Setup>(owner, true, false, setup);
  bool accepted = false;
  w->onClosed = [&accepted](bool ok) { accepted = ok; };
  if (QWidget* over = w->parentWidget())
    w->move(over->geometry().center() - QPoint(w->width() / 2, w->height() / 2));
  w->showModal();
  return accepted;
}

void TfmSelect_Proj_Setup::OpenData() {
  TfmChildEhBrows::OpenData();
  hooks_ = std::make_unique<ErrorHooks>(setup_.projects(), *this);
  grid_->bindShared(setup_.projects(),
                    {SetupTableGrid::hidden("PROJECTID", "ID"),
                     SetupTableGrid::shown("NAMEPROJECT", "Название проекта", 30),
                     SetupTableGrid::shown("PROJECTFILENAME", "Название файла", 20)});
  grid_->open();
}

void TfmSelect_Proj_Setup::select() {
  db::DataSet& list = setup_.projects();
  if (!list.isActive() || list.isEmpty()) return;
  if (!deBrows()->commitEdit() || !guarded(uiPrompter(), [&] { list.checkBrowseMode(); })) return;
  accepted_ = true;
  close();
}

void TfmSelect_Proj_Setup::newProject() {
  db::DataSet& list = setup_.projects();
  if (!list.isActive() || !deBrows()->commitEdit()) return;
  if (!guarded(uiPrompter(), [&] { list.append(); })) return;
  // The name is what a person types first.
  QTableView* view = deBrows()->view();
  int name = grid_->columnOf("NAMEPROJECT");
  if (name < 0 || list.currentRow() < 0) return;
  QModelIndex cell = view->model()->index(list.currentRow(), name);
  view->setFocus();
  view->setCurrentIndex(cell);
  view->edit(cell);
}

void TfmSelect_Proj_Setup::cancel() {
  accepted_ = false;
  // "Отмена" drops what was typed and not yet stored; closing any other way posts it.
  deBrows()->cancelEdit();
  db::DataSet& list = setup_.projects();
  if (list.isActive() && list.state() != db::DataSet::State::Browse) list.cancel();
  close();
}

bool TfmSelect_Proj_Setup::searchType(const QString& typed) {
  db::DataSet& list = setup_.projects();
  std::string field = deBrows()->currentFieldName();
  if (!list.isActive() || field.empty() || list.state() != db::DataSet::State::Browse) return false;
  int column = deBrows()->currentColumn();
  if (column != searchColumn_) search_.clear();
  searchColumn_ = column;
  QString wanted = search_ + typed;
  bool found = false;
  guarded(uiPrompter(), [&] {
    found = list.locate(field, db::Value::text(ss(wanted)), {true, true});
  });
  if (found) search_ = wanted;
  return found;
}

bool TfmSelect_Proj_Setup::eventFilter(QObject* watched, QEvent* event) {
  // Keys reach the view itself only while no cell is being edited.
  if (watched != deBrows()->view() || event->type() != QEvent::KeyPress)
    return TfmChildEhBrows::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape) {
    search_.clear();
    return key->key() == Qt::Key_Backspace;
  }
  QString t = key->text();
  if (t.isEmpty() || !t[0].isPrint() || (key->modifiers() & Qt::ControlModifier))
    return TfmChildEhBrows::eventFilter(watched, event);
  searchType(t);
  return true;
}

void TfmSelect_Proj_Setup::closing() {
  TfmChildEhBrows::closing();
  if (onClosed) onClosed(accepted_);
}

}  // namespace klonar::designer::ui
