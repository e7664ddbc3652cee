#pragma once

class QMenu;
class QWidget;

namespace klonar::framework::ui {

class TDBGridEh;

// The shared grid menu of the program: every grid's context menu is the one the shared
// data module builds from its actions, for the grid under the mouse (which takes the
// focus first, so the actions find it).
class GridMenu {
 public:
  // Gives the grid the shared context menu.
  static void attach(TDBGridEh& grid);
};

}  // namespace klonar::framework::ui
