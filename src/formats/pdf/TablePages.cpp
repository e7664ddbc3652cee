#include "formats/pdf/TablePages.h"

#include <QPagedPaintDevice>
#include <QTextLayout>
#include <algorithm>

namespace klonar::formats::pdf {

namespace {

// The lines of a cell's text wrapped to a width: "\n" (and CR LF) break lines.
std::unique_ptr<QTextLayout> laidOut(const QString& text, const QFont& font, double width,
                                     bool right, QPaintDevice* device) {
  QString t = text;
  t.replace("\r\n", "\n").replace('\r', '\n').replace('\n', QChar::LineSeparator);
  auto layout = std::make_unique<QTextLayout>(t, font, device);
  QTextOption option(right ? Qt::AlignRight : Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->beginLayout();
  double y = 0;
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(std::max(1.0, width));
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

}  // namespace

TablePages::TablePages(QPagedPaintDevice& device, Setup setup)
    : device_(device), setup_(std::move(setup)) {}

TablePages::~TablePages() {
  if (painter_.isActive()) painter_.end();
}

double TablePages::lineHeight() const {
  return QFontMetricsF(font_, &device_).height();
}

bool TablePages::begin(const std::vector<Column>& columns) {
  columns_ = columns;
  if (!painter_.begin(&device_)) return false;
  started_ = true;
  width_ = device_.width();
  bottom_ = device_.height();
  double px = device_.logicalDpiX() / 96.0;
  double total = 0;
  for (const Column& c : columns)
    total += c.width * px;
  double scale = total > width_ && total > 0 ? width_ / total : 1.0;
  double points = std::max(6.0, 9 * scale);
  font_ = QFont("Arial");
  font_.setPointSizeF(points);
  bold_ = font_;
  bold_.setBold(true);
  pad_ = 2 * px;
  double left = 0;
  for (const Column& c : columns) {
    lefts_.push_back(left);
    widths_.push_back(std::max(2 * pad_ + 1, c.width * px * scale));
    left += widths_.back();
  }
  y_ = 0;
  if (!setup_.title.isEmpty()) {
    QFont title = bold_;
    title.setPointSizeF(points + 3);
    painter_.setFont(title);
    QRectF r(0, y_, width_, QFontMetricsF(title, &device_).height() * 2);
    QRectF used;
    painter_.drawText(r, Qt::AlignLeft | Qt::TextWordWrap, setup_.title, &used);
    y_ += used.height() + lineHeight() / 2;
  }
  if (!setup_.header.isEmpty()) {
    painter_.setFont(font_);
    QRectF used;
    painter_.drawText(QRectF(0, y_, width_, bottom_ - y_), Qt::AlignLeft | Qt::TextWordWrap,
                      setup_.header, &used);
    y_ += used.height() + lineHeight() / 2;
  }
  drawTitles();
  return true;
}

void TablePages::drawTitles() {
  top_ = y_;
  if (!setup_.columnTitles || columns_.empty()) return;
  double h = lineHeight();
  std::vector<std::unique_ptr<QTextLayout>> layouts;
  for (size_t c = 0; c < columns_.size(); ++c) {
    layouts.push_back(laidOut(columns_[c].title, bold_, widths_[c] - 2 * pad_, false, &device_));
    h = std::max(h, layouts.back()->boundingRect().height());
  }
  h += 2 * pad_;
  painter_.setPen(Qt::black);
  for (size_t c = 0; c < columns_.size(); ++c) {
    QRectF cell(lefts_[c], y_, widths_[c], h);
    painter_.fillRect(cell, QColor(224, 224, 224));
    painter_.drawRect(cell);
    layouts[c]->draw(&painter_, QPointF(lefts_[c] + pad_, y_ + pad_));
  }
  y_ += h;
}

void TablePages::newPage() {
  device_.newPage();
  y_ = 0;
  drawTitles();
}

void TablePages::row(const QStringList& cells) {
  std::vector<std::unique_ptr<QTextLayout>> layouts;
  std::vector<int> next(columns_.size(), 0);
  double height = lineHeight();
  for (size_t c = 0; c < columns_.size(); ++c) {
    QString t = static_cast<int>(c) < cells.size() ? cells[static_cast<int>(c)] : QString();
    layouts.push_back(laidOut(t, font_, widths_[c] - 2 * pad_, columns_[c].right, &device_));
    height = std::max(height, layouts.back()->boundingRect().height());
  }
  height += 2 * pad_;
  // A row that fits a fresh page but not the rest of this one starts the next page.
  if (y_ + height > bottom_ && y_ > top_ && height <= bottom_ - top_) newPage();
  painter_.setPen(Qt::black);
  for (;;) {
    // The slice of the row that fits this page: whole lines of each cell.
    double room = bottom_ - y_ - 2 * pad_;
    double used = lineHeight();
    bool more = false;
    std::vector<int> last(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) {
      QTextLayout& l = *layouts[c];
      int i = next[c];
      double start = i < l.lineCount() ? l.lineAt(i).y() : 0;
      while (i < l.lineCount() && l.lineAt(i).y() + l.lineAt(i).height() - start <= room)
        ++i;
      if (i == next[c] && i < l.lineCount() && y_ <= top_) ++i;  // a line taller than a page
      last[c] = i;
      if (i > next[c])
        used = std::max(used, l.lineAt(i - 1).y() + l.lineAt(i - 1).height() - start);
      more = more || i < l.lineCount();
    }
    double h = used + 2 * pad_;
    for (size_t c = 0; c < columns_.size(); ++c) {
      QTextLayout& l = *layouts[c];
      painter_.drawRect(QRectF(lefts_[c], y_, widths_[c], h));
      if (next[c] >= l.lineCount()) continue;
      double start = l.lineAt(next[c]).y();
      for (int i = next[c]; i < last[c]; ++i)
        l.lineAt(i).draw(&painter_, QPointF(lefts_[c] + pad_, y_ + pad_ - start));
      next[c] = last[c];
    }
    y_ += h;
    if (!more) return;
    newPage();
  }
}

void TablePages::finish() {
  if (!started_) return;
  if (!setup_.footer.isEmpty()) {
    double h = lineHeight() * 2;
    if (y_ + h > bottom_) {
      device_.newPage();
      y_ = 0;
    }
    painter_.setFont(font_);
    painter_.drawText(QRectF(0, y_ + lineHeight() / 2, width_, bottom_ - y_),
                      Qt::AlignLeft | Qt::TextWordWrap, setup_.footer);
  }
  painter_.end();
}

}  // namespace klonar::formats::pdf
