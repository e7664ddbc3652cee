#include "framework/ui/GridHeader.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "framework/ui/QtText.h"

namespace klonar::framework::ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setSectionsMovable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
  setMinimumSectionSize(10);
  connect(this, &QHeaderView::sectionResized, this, [this] { layoutEditors(); });
  connect(this, &QHeaderView::sectionMoved, this, [this] { layoutEditors(); });
  connect(this, &QHeaderView::geometriesChanged, this, [this] { layoutEditors(); });
  connect(this, &QHeaderView::sectionCountChanged, this, [this] { rebuildEditors(); });
}

int GridHeader::titleHeight() const {
  return fontMetrics().height() * 2 + 6;
}

QSize GridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  int h = titleHeight() + (filterRow_ ? fontMetrics().height() + 8 : 0);
  return {s.width(), h};
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  QRect title = rect;
  if (filterRow_) title.setHeight(titleHeight());
  QHeaderView::paintSection(painter, title, logical);
  const GridColumn* col = columnOf ? columnOf(logical) : nullptr;
  if (!col || col->sortMarker == SortMarker::None) return;
  painter->save();
  // The style leaves its own clip behind; the marker is drawn inside the title.
  painter->setClipRect(title);
  // Down: ascending; Up (the upward arrow): descending.
  QString mark =
      col->sortMarker == SortMarker::Up ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC");
  if (sortedCount && sortedCount() > 1) mark += QString::number(col->sortIndex);
  QRect r = title.adjusted(2, 2, -4, -2);
  painter->setPen(palette().color(QPalette::ButtonText));
  QFont f = painter->font();
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * 0.8);
  else if (f.pixelSize() > 0)
    f.setPixelSize(std::max(8, f.pixelSize() * 4 / 5));
  painter->setFont(f);
  painter->drawText(r, Qt::AlignRight | Qt::AlignTop, mark);
  painter->restore();
}

void GridHeader::setFilterRowVisible(bool visible) {
  if (filterRow_ == visible) return;
  filterRow_ = visible;
  rebuildEditors();
  updateGeometry();
  if (parentWidget()) parentWidget()->updateGeometry();
  viewport()->update();
}

QLineEdit* GridHeader::filterEdit(int logical) const {
  if (logical < 0 || logical >= static_cast<int>(editors_.size())) return nullptr;
  return editors_[logical];
}

void GridHeader::rebuildEditors() {
  for (QLineEdit* e : editors_)
    delete e;
  editors_.clear();
  if (!filterRow_) return;
  for (int i = 0; i < count(); ++i) {
    auto* e = new QLineEdit(viewport());
    e->setFrame(false);
    e->setObjectName(QStringLiteral("filter%1").arg(i));
    connect(e, &QLineEdit::editingFinished, this, [this, i, e] {
      if (filterEdited) filterEdited(i, e->text());
    });
    editors_.push_back(e);
    e->show();
  }
  refreshFilters();
  layoutEditors();
}

void GridHeader::refreshFilters() {
  for (int i = 0; i < static_cast<int>(editors_.size()); ++i) {
    const GridColumn* col = columnOf ? columnOf(i) : nullptr;
    QString t = col ? qs(col->filterText) : QString();
    if (editors_[i]->text() != t) editors_[i]->setText(t);
  }
}

void GridHeader::layoutEditors() {
  if (!filterRow_) return;
  int top = titleHeight();
  int h = viewport()->height() - top;
  for (int i = 0; i < static_cast<int>(editors_.size()); ++i) {
    QLineEdit* e = editors_[i];
    if (isSectionHidden(i)) {
      e->hide();
      continue;
    }
    e->setGeometry(sectionViewportPosition(i) + 1, top + 1, sectionSize(i) - 2, h - 2);
    e->show();
  }
}

void GridHeader::resizeEvent(QResizeEvent* event) {
  QHeaderView::resizeEvent(event);
  layoutEditors();
}

}  // namespace klonar::framework::ui
