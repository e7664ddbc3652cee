#pragma once

#include <QDialog>

#include "shell/MenuLayout.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace klonar::shell::ui {

// "Настройка меню": the menu bar and the tool bar as a tree; each command can be hidden or
// shown (its box) and moved up or down within its menu. On top of other windows. result()
// is the layout with the changes.
class TfmMenuSetup : public QDialog {
  Q_OBJECT

 public:
  TfmMenuSetup(const MenuLayout& layout, QWidget* parent = nullptr);
  MenuLayout result() const;
  QTreeWidget* tree() const { return tree_; }
  // Moves the current entry up (-1) or down (+1) among its siblings.
  void move(int delta);

 private:
  QTreeWidget* tree_ = nullptr;
  MenuLayout layout_;
};

}  // namespace klonar::shell::ui
