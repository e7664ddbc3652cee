#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace klonar::framework::ui {

// The table view of the program's grid. A cell editor whose text the field cannot take
// (DataSetModel::refusal) is not closed: the refusal is reported, the editor keeps the
// text and the focus, and the current cell stays on it, whether the user pressed Enter or
// Tab, clicked another cell or moved the focus away. Escape drops the text. One editor is
// open at a time. Screen readers see it through GridAccessible.
class GridView : public QTableView {
  Q_OBJECT

 public:
  explicit GridView(QWidget* parent = nullptr);

  // Shows a refusal (the grid's error box).
  std::function<void(const QString&)> report;
  // The user changed the text of a new editor for the first time (the row goes into edit
  // state then, so that the dataset actions see an edit).
  std::function<void(const QModelIndex&)> editStarted;

  // The cell editor open now, or null.
  QWidget* openEditor() const { return editor_; }
  // Gives the open editor's text to the dataset and closes it; false (reported, the editor
  // stays open) when the text is refused. True when no editor is open.
  bool commitEditor();
  // Closes the open editor without taking its text.
  void discardEditor();
  // Called by the delegate for every editor it makes.
  void editorCreated(QWidget* editor, const QModelIndex& index);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  // The accessibility bus hears of the current and selected cells as GridAccessible counts
  // them (the hidden columns left out).
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QString refusalOf(QWidget* editor) const;
  void refuse(const QString& why);
  void keepEditor(QWidget* editor);

  QPointer<QWidget> editor_;
  QPersistentModelIndex editing_;
  bool refused_ = false;
  bool reporting_ = false;
};

}  // namespace klonar::framework::ui
