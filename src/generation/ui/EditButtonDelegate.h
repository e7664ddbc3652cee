#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "framework/ui/GridDelegate.h"

namespace klonar::generation::ui {

// The cell editor of a grid column with an edit button: a line edit with a button at its
// right end (also Ctrl+Enter). The button asks `choose` for a value, starting from the
// editor's text; a chosen value becomes the cell's value at once (the row enters edit mode
// through the model), nothing chosen changes nothing. Cells are drawn as every grid draws
// them.
class EditButtonDelegate : public framework::ui::GridDelegate {
  Q_OBJECT

 public:
  using Chooser = std::function<std::optional<QString>(const QString& current)>;

  EditButtonDelegate(QTableView* view, std::function<int()> currentRow, Chooser choose,
                     QString buttonHint = {});

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 private:
  Chooser choose_;
  QString hint_;
};

}  // namespace klonar::generation::ui
