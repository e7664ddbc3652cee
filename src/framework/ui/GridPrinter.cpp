#include "framework/ui/GridPrinter.h"

#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>

#include "db/DataSet.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::framework::ui {

namespace {

QString escapedHtml(const QString& s) {
  return s.toHtmlEscaped().replace('\n', "<br>");
}

// The window holding the grid: its document window inside the frame, else its top-level
// window.
const QWidget& windowOf(const QWidget& grid) {
  const QWidget* w = &grid;
  while (!w->isWindow() && w->parentWidget() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    w = w->parentWidget();
  return *w;
}

}  // namespace

GridPrinter::GridPrinter() = default;

void GridPrinter::setSubstitution(const std::string& name, const std::string& value) {
  substitutions_[name] = value;
}

QString GridPrinter::substituted(const QString& text) const {
  QString out = text;
  for (const auto& [name, value] : substitutions_)
    out.replace(QString("%[") + qs(name) + "]", qs(value));
  return out;
}

GridPrinter::Table GridPrinter::table(const TDBGridEh& grid) {
  Table t;
  t.title = windowOf(grid).windowTitle();
  std::vector<int> columns = grid.visibleColumns();
  for (int c : columns) {
    t.titles.push_back(grid.columnTitle(c));
    t.widths.push_back(grid.columnWidth(c));
  }
  int rows = grid.dataSet() && grid.dataSet()->isActive() ? grid.dataSet()->recordCount() : 0;
  for (int r = 0; r < rows; ++r) {
    std::vector<QString> cells;
    for (int c : columns)
      cells.push_back(grid.cellText(r, c));
    t.rows.push_back(std::move(cells));
  }
  return t;
}

void GridPrinter::buildDocument(const TDBGridEh& grid, QTextDocument& doc, double pageWidth) const {
  Table t = table(grid);
  double total = 0;
  for (int w : t.widths)
    total += w;
  // Too wide for the page, the columns and the print font shrink alike.
  double scale = total > pageWidth && total > 0 ? pageWidth / total : 1.0;
  int points = std::max(6, int(9 * scale + 0.5));
  QString html = QString("<html><body style=\"font-family: Arial; font-size: %1pt\">").arg(points);
  if (!t.title.isEmpty()) html += "<h3>" + escapedHtml(t.title) + "</h3>";
  if (!pageHeader.isEmpty()) html += "<p>" + escapedHtml(substituted(pageHeader)) + "</p>";
  html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>";
  for (size_t c = 0; c < t.titles.size(); ++c)
    html += QString("<th width=\"%1\">").arg(std::max(1, int(t.widths[c] * scale))) +
            escapedHtml(t.titles[c]) + "</th>";
  html += "</tr>";
  for (const auto& row : t.rows) {
    html += "<tr>";
    for (const QString& cell : row)
      html += "<td>" + escapedHtml(cell) + "</td>";
    html += "</tr>";
  }
  html += "</table>";
  if (!pageFooter.isEmpty()) html += "<p>" + escapedHtml(substituted(pageFooter)) + "</p>";
  html += "</body></html>";
  QFont font("Arial");
  font.setPointSize(points);
  doc.setDefaultFont(font);
  doc.setHtml(html);
}

void GridPrinter::print(TDBGridEh& grid, QPrinter& printer) const {
  printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm),
                         QPageLayout::Millimeter);
  // The document is laid out on the page's printable area, in its pixels (96 per inch).
  QSizeF page = printer.pageLayout().paintRect(QPageLayout::Inch).size() * 96;
  QTextDocument doc;
  doc.setPageSize(page);
  buildDocument(grid, doc, page.width() - 2 * doc.documentMargin());
  doc.print(&printer);
}

void GridPrinter::preview(TDBGridEh& grid) const {
  QPrinter printer;
  QPrintPreviewDialog dialog(&printer, grid.window());
  dialog.setWindowTitle("Предварительный просмотр");
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* p) { print(grid, *p); });
  dialog.exec();
}

}  // namespace klonar::framework::ui
