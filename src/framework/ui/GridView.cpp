#include "framework/ui/GridView.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMetaProperty>
#include <memory>

#include "framework/ui/DataSetModel.h"
#include "framework/ui/GridAccessible.h"

namespace klonar::framework::ui {

GridView::GridView(QWidget* parent) : QTableView(parent) {
  GridAccessible::installFactory();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // QTableView's own override tells the bus the cell by Qt's count of every column.
  QAbstractItemView::currentChanged(current, previous);
  if (!QAccessible::isActive() || !current.isValid()) return;
  int child = GridAccessible::childIndex(this, current);
  if (child < 0) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(child);
  QAccessible::updateAccessibility(&event);
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  if (!QAccessible::isActive()) return;
  auto tell = [this](const QItemSelection& cells, QAccessible::Event kind) {
    int child = GridAccessible::childIndex(this, cells.indexes().value(0));
    if (child < 0) return;
    QAccessibleEvent event(this, kind);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
  };
  tell(selected, QAccessible::SelectionAdd);
  tell(deselected, QAccessible::SelectionRemove);
}

void GridView::editorCreated(QWidget* editor, const QModelIndex& index) {
  editor_ = editor;
  editing_ = index;
  refused_ = false;
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    auto started = std::make_shared<bool>(false);
    connect(line, &QLineEdit::textEdited, this, [this, started] {
      if (*started) return;
      *started = true;
      if (editStarted && editing_.isValid()) editStarted(editing_);
    });
  }
}

QString GridView::refusalOf(QWidget* editor) const {
  auto* m = qobject_cast<DataSetModel*>(model());
  if (!m || !editor || editor != editor_ || !editing_.isValid()) return {};
  QMetaProperty user = editor->metaObject()->userProperty();
  if (!user.isValid()) return {};
  return m->refusal(editing_, user.read(editor).toString());
}

void GridView::refuse(const QString& why) {
  refused_ = true;
  // The box takes the focus from the editor, which asks to commit again: one report.
  if (reporting_ || !report) return;
  reporting_ = true;
  report(why);
  reporting_ = false;
}

void GridView::keepEditor(QWidget* editor) {
  if (editing_.isValid() && currentIndex() != QModelIndex(editing_))
    selectionModel()->setCurrentIndex(editing_, QItemSelectionModel::ClearAndSelect);
  if (!reporting_) editor->setFocus();
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (editor_ && editing_.isValid() && index != QModelIndex(editing_)) return false;
  return QTableView::edit(index, trigger, event);
}

void GridView::commitData(QWidget* editor) {
  QString why = refusalOf(editor);
  if (!why.isEmpty()) {
    refuse(why);
    return;
  }
  refused_ = false;
  QTableView::commitData(editor);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (refused_ && editor == editor_ && hint != QAbstractItemDelegate::RevertModelCache) {
    // While the box is up, the editor's lost focus closes it too: the refusal stands for
    // the close that the key or click began.
    if (!reporting_) refused_ = false;
    keepEditor(editor);
    return;
  }
  refused_ = false;
  if (editor == editor_) {
    editor_ = nullptr;
    editing_ = QPersistentModelIndex();
  }
  QTableView::closeEditor(editor, hint);
}

bool GridView::commitEditor() {
  QWidget* editor = editor_;
  if (!editor) return true;
  QString why = refusalOf(editor);
  if (!why.isEmpty()) {
    refuse(why);
    refused_ = false;
    keepEditor(editor);
    return false;
  }
  QTableView::commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void GridView::discardEditor() {
  if (QWidget* editor = editor_) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace klonar::framework::ui
