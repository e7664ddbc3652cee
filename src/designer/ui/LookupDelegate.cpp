#include "designer/ui/LookupDelegate.h"

#include <QComboBox>

#include "db/DataSet.h"
#include "designer/ui/LookupList.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using framework::ui::qs;

LookupDelegate::LookupDelegate(framework::ui::TDBGridEh& grid, LookupList& list,
                               std::string keyField, QString caption, QString hint)
    : GridDelegate(grid.view(),
                   [&grid] {
                     db::DataSet* ds = grid.dataSet();
                     return ds && ds->isActive() ? ds->currentRow() : -1;
                   }),
      grid_(grid),
      list_(list),
      keyField_(std::move(keyField)),
      caption_(std::move(caption)),
      hint_(std::move(hint)) {}

QWidget* LookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
  auto* combo = new QComboBox(parent);
  combo->setAccessibleName(caption_);
  combo->setToolTip(hint_);
  for (int i = 0; i < list_.count(); ++i)
    combo->addItem(qs(list_.name(i)));
  // One choice in the list is enough: it is stored and the editor closes.
  connect(combo, &QComboBox::activated, this, [this, combo] {
    emit const_cast<LookupDelegate*>(this)->commitData(combo);
    emit const_cast<LookupDelegate*>(this)->closeEditor(combo);
  });
  return combo;
}

void LookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  db::DataSet* ds = grid_.dataSet();
  int entry = -1;
  if (ds && index.row() < ds->recordCount())
    entry = list_.find(ds->valueAt(index.row(), ds->field(keyField_).index()));
  combo->setCurrentIndex(entry);
}

void LookupDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                  const QModelIndex& index) const {
  int entry = static_cast<QComboBox*>(editor)->currentIndex();
  if (entry >= 0) pick(index.row(), entry);
}

bool LookupDelegate::pick(int row, int entry) const {
  db::DataSet* ds = grid_.dataSet();
  if (!ds || !ds->canModify() || entry < 0 || entry >= list_.count()) return false;
  return framework::ui::guarded(framework::ui::uiPrompter(), [&] {
    list_.pick(entry);
    if (ds->recNo() != row + 1) ds->setRecNo(row + 1);
    if (ds->state() == db::DataSet::State::Browse) ds->edit();
    ds->field(keyField_).setValue(list_.key(entry));
    ds->field(list_.nameField()).setText(list_.name(entry));
  });
}

}  // namespace klonar::designer::ui
