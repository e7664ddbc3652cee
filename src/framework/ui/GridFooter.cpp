#include "framework/ui/GridFooter.h"

#include <QHeaderView>
#include <QPainter>

namespace klonar::framework::ui {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), header_(header) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
  connect(header_, &QHeaderView::sectionResized, this, [this] { update(); });
  connect(header_, &QHeaderView::sectionMoved, this, [this] { update(); });
  connect(header_, &QHeaderView::geometriesChanged, this, [this] { update(); });
  setVisible(false);
}

void GridFooter::setRowCount(int rows) {
  rows_ = rows < 0 ? 0 : rows;
  setVisible(rows_ > 0);
  updateGeometry();
  update();
}

QSize GridFooter::sizeHint() const {
  return {100, rows_ * (fontMetrics().height() + 6)};
}

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(Qt::yellow));
  int rowH = fontMetrics().height() + 6;
  int x0 = header_->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
  p.setPen(palette().color(QPalette::Mid));
  for (int r = 0; r < rows_; ++r) {
    for (int v = 0; v < header_->count(); ++v) {
      int logical = header_->logicalIndex(v);
      if (header_->isSectionHidden(logical)) continue;
      QRect cell(x0 + header_->sectionViewportPosition(logical), r * rowH,
                 header_->sectionSize(logical), rowH);
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.setPen(Qt::black);
      if (textOf)
        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight,
                   textOf(r, logical));
    }
  }
}

}  // namespace klonar::framework::ui
