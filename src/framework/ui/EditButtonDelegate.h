#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "framework/ui/GridDelegate.h"

namespace klonar::framework::ui {

class TDBGridEh;

// The editor of a column with an edit button: the cell's text edit with a button at its
// right edge (the action "editButton"; Ctrl+Enter on the cell presses it too). The button
// asks `choose` for a value, starting from the cell's text; a confirmed choice is stored in
// the cell as if typed (the row goes into edit state first), nothing chosen changes nothing.
// `caption` names the button for a screen reader and is its hint. The grid must outlive the
// delegate.
class EditButtonDelegate : public GridDelegate {
  Q_OBJECT

 public:
  using Choose = std::function<std::optional<std::string>(const std::string& current)>;

  EditButtonDelegate(TDBGridEh& grid, Choose choose, QString caption);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

  // The button of a cell: the choice, stored in the cell when confirmed. Returns whether
  // a value was stored.
  bool press(const QModelIndex& index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDBGridEh& grid_;
  Choose choose_;
  QString caption_;
};

}  // namespace klonar::framework::ui
