#include "generation/ui/CheckColumnMenu.h"

namespace klonar::generation::ui {

CheckColumnMenu::CheckColumnMenu(QWidget* parent) : QMenu(parent) {
  checkAll_ = addAction(QStringLiteral("&Отметить все галочки"), this, [this] {
    if (onSetAll) onSetAll("Y");
  });
  uncheckAll_ = addAction(QStringLiteral("Убрать отметку всех галочек"), this, [this] {
    if (onSetAll) onSetAll("N");
  });
  addSeparator();
  save_ = addAction(QStringLiteral("Сохранить состояние галочек"), this, [this] {
    if (onSave) onSave();
  });
  load_ = addAction(QStringLiteral("Загрузить состояние галочек"), this, [this] {
    if (onLoad) onLoad();
  });
}

}  // namespace klonar::generation::ui
