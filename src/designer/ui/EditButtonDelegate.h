#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "framework/ui/GridDelegate.h"

namespace klonar::framework::ui {
class TDBGridEh;
}

namespace klonar::designer::ui {

// The editor of a column with an edit button: the cell's text edit with a button at its
// right edge (Ctrl+Enter on the cell presses it too). The button asks `choose` for a value,
// starting from the cell's text; a confirmed choice is stored in the cell as if typed
// (the row goes into edit state first). The grid must outlive the delegate.
class EditButtonDelegate : public framework::ui::GridDelegate {
  Q_OBJECT

 public:
  using Choose = std::function<std::optional<std::string>(const std::string& current)>;

  EditButtonDelegate(framework::ui::TDBGridEh& grid, Choose choose, QString caption);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

  // The button of a cell: the choice, stored in the cell when confirmed. Returns whether
  // a value was stored.
  bool press(const QModelIndex& index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  framework::ui::TDBGridEh& grid_;
  Choose choose_;
  QString caption_;
};

}  // namespace klonar::designer::ui
