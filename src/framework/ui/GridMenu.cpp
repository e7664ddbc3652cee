#include "framework/ui/GridMenu.h"

#include <QMenu>
#include <QTableView>

#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TdmApps.h"

namespace klonar::framework::ui {

void GridMenu::attach(TDBGridEh& grid) {
  QTableView* view = grid.view();
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, view, [view](const QPoint& at) {
    view->setFocus(Qt::PopupFocusReason);
    TdmApps* apps = TdmApps::instance();
    if (!apps) return;
    apps->updateActions();
    QMenu* menu = apps->gridMenu();
    menu->exec(view->viewport()->mapToGlobal(at));
  });
}

}  // namespace klonar::framework::ui
