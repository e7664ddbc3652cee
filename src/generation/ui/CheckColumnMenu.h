#pragma once

#include <QMenu>
#include <functional>
#include <string>

namespace klonar::generation::ui {

// The pop-up menu of a grid's check-box columns: "&Отметить все галочки", "Убрать отметку
// всех галочек", a separator, "Сохранить состояние галочек", "Загрузить состояние
// галочек". The entries call the functions set on the menu.
class CheckColumnMenu : public QMenu {
  Q_OBJECT

 public:
  explicit CheckColumnMenu(QWidget* parent = nullptr);

  // Ticks ("Y") or unticks ("N") the focused column in every row.
  std::function<void(const std::string& value)> onSetAll;
  std::function<void()> onSave;
  std::function<void()> onLoad;

  QAction* acCheckAll() const { return checkAll_; }
  QAction* acUncheckAll() const { return uncheckAll_; }
  QAction* acSave() const { return save_; }
  QAction* acLoad() const { return load_; }

 private:
  QAction* checkAll_;
  QAction* uncheckAll_;
  QAction* save_;
  QAction* load_;
};

}  // namespace klonar::generation::ui
