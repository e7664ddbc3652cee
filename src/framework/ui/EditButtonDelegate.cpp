#include "framework/ui/EditButtonDelegate.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

#include "db/DataSet.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

EditButtonDelegate::EditButtonDelegate(TDBGridEh& grid, Choose choose, QString caption)
    : GridDelegate(grid.view(),
                   [&grid] {
                     db::DataSet* ds = grid.dataSet();
                     return ds && ds->isActive() ? ds->currentRow() : -1;
                   }),
      grid_(grid),
      choose_(std::move(choose)),
      caption_(std::move(caption)) {
  grid.view()->installEventFilter(this);
}

QWidget* EditButtonDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  auto* edit = qobject_cast<QLineEdit*>(GridDelegate::createEditor(parent, option, index));
  if (!edit) return nullptr;
  edit->setAccessibleName(caption_);
  QAction* button = edit->addAction(edit->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                    QLineEdit::TrailingPosition);
  button->setObjectName("editButton");
  button->setText(caption_.isEmpty() ? QStringLiteral("...") : caption_);
  button->setToolTip(caption_);
  QPersistentModelIndex cell(index);
  // The typed text is stored and the editor closed first; the choice then runs outside the
  // editor, which a modal dialog would otherwise close under it.
  connect(button, &QAction::triggered, this, [this, edit, cell] {
    auto* self = const_cast<EditButtonDelegate*>(this);
    emit self->commitData(edit);
    emit self->closeEditor(edit);
    QMetaObject::invokeMethod(
        self, [self, cell] { self->press(cell); }, Qt::QueuedConnection);
  });
  return edit;
}

bool EditButtonDelegate::press(const QModelIndex& index) const {
  if (!index.isValid() || !choose_) return false;
  std::string current = ss(index.data(Qt::EditRole).toString());
  std::optional<std::string> chosen;
  if (!guarded(uiPrompter(), [&] { chosen = choose_(current); })) return false;
  if (!chosen) return false;
  return grid_.model()->setData(index, qs(*chosen), Qt::EditRole);
}

bool EditButtonDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_.view()) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QModelIndex cur = grid_.view()->currentIndex();
    bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & Qt::ControlModifier) && cur.isValid() &&
        grid_.view()->itemDelegateForColumn(cur.column()) == this) {
      press(cur);
      return true;
    }
    return false;
  }
  return GridDelegate::eventFilter(watched, event);
}

}  // namespace klonar::framework::ui
