#include "framework/ui/GridDelegate.h"

#include <QPainter>
#include <QTableView>

#include "framework/ui/GridView.h"

namespace klonar::framework::ui {

QColor GridDelegate::currentRowColor() {
  return QColor(kCurrentRowColor & 0xFF, (kCurrentRowColor >> 8) & 0xFF,
                (kCurrentRowColor >> 16) & 0xFF);
}

GridDelegate::GridDelegate(QTableView* view, std::function<int()> currentRow)
    : QStyledItemDelegate(view), view_(view), currentRow_(std::move(currentRow)) {}

bool GridDelegate::paintsCurrentRow(const QModelIndex& index) const {
  if (!index.isValid() || index.row() != currentRow_()) return false;
  bool focusedCell = view_->hasFocus() && view_->currentIndex() == index;
  return !focusedCell;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  if (paintsCurrentRow(index) && !(option.state & QStyle::State_Selected))
    painter->fillRect(option.rect, currentRowColor());
  QStyledItemDelegate::paint(painter, opt, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* grid = qobject_cast<GridView*>(view_); grid && editor)
    grid->editorCreated(editor, index);
  return editor;
}

}  // namespace klonar::framework::ui
