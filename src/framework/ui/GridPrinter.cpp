#include "framework/ui/GridPrinter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include "db/DataSet.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::framework::ui {

namespace {

QString escapedHtml(const QString& s) {
  return s.toHtmlEscaped().replace('\n', "<br>");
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

void GridPrinter::buildDocument(TDBGridEh& grid, QTextDocument& doc) const {
  QString title = grid.window() ? grid.window()->windowTitle() : QString();
  QString html = "<html><body style=\"font-family: Arial; font-size: 9pt\">";
  if (!title.isEmpty()) html += "<h3>" + escapedHtml(title) + "</h3>";
  if (!pageHeader.isEmpty()) html += "<p>" + escapedHtml(substituted(pageHeader)) + "</p>";
  html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>";
  TDBGridEh::Block all;
  TDBGridEh::Block sel = grid.selectedBlock();
  // The whole grid is printed, not the selection: every row, every visible column.
  all.columns = sel.columns;
  if (grid.dataSet())
    for (int r = 0; r < grid.dataSet()->recordCount(); ++r)
      all.rows.push_back(r);
  for (int c : all.columns)
    html += "<th>" + escapedHtml(grid.columnTitle(c)) + "</th>";
  html += "</tr>";
  for (int r : all.rows) {
    html += "<tr>";
    for (int c : all.columns)
      html += "<td>" + escapedHtml(grid.cellText(r, c)) + "</td>";
    html += "</tr>";
  }
  html += "</table>";
  if (!pageFooter.isEmpty()) html += "<p>" + escapedHtml(substituted(pageFooter)) + "</p>";
  html += "</body></html>";
  QFont font("Arial");
  font.setPointSize(9);
  doc.setDefaultFont(font);
  doc.setHtml(html);
}

void GridPrinter::print(TDBGridEh& grid, QPrinter& printer) const {
  printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm),
                         QPageLayout::Millimeter);
  QTextDocument doc;
  buildDocument(grid, doc);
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
