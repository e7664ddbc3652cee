#include "generation/ui/EditButtonDelegate.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

namespace klonar::generation::ui {

EditButtonDelegate::EditButtonDelegate(QTableView* view, std::function<int()> currentRow,
                                       Chooser choose, QString buttonHint)
    : GridDelegate(view, std::move(currentRow)),
      choose_(std::move(choose)),
      hint_(std::move(buttonHint)) {}

QWidget* EditButtonDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  QAction* button = editor->addAction(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon),
                                      QLineEdit::TrailingPosition);
  button->setObjectName("editButton");
  button->setText(hint_.isEmpty() ? QStringLiteral("...") : hint_);
  button->setToolTip(hint_);
  button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  button->setShortcutContext(Qt::WidgetShortcut);
  auto* self = const_cast<EditButtonDelegate*>(this);
  QPointer<QLineEdit> guard(editor);
  QPersistentModelIndex cell(index);
  connect(button, &QAction::triggered, editor, [self, guard, cell] {
    if (!guard || !self->choose_) return;
    std::optional<QString> chosen = self->choose_(guard->text());
    // The dialog took the focus, so the editor may have been committed and closed meanwhile:
    // the value goes to the cell through the model.
    if (!chosen || !cell.isValid()) return;
    if (guard) {
      guard->setText(*chosen);
      emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
    }
    const_cast<QAbstractItemModel*>(cell.model())->setData(cell, *chosen, Qt::EditRole);
  });
  return editor;
}

}  // namespace klonar::generation::ui
