#include "framework/ui/GridPrinter.h"

#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "db/DataSet.h"
#include "formats/ColumnKinds.h"
#include "formats/pdf/TablePages.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::framework::ui {

namespace {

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

void GridPrinter::print(TDBGridEh& grid, QPrinter& printer) const {
  printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm),
                         QPageLayout::Millimeter);
  Table t = table(grid);
  formats::pdf::TablePages::Setup setup;
  setup.title = t.title;
  setup.header = substituted(pageHeader);
  setup.footer = substituted(pageFooter);
  formats::pdf::TablePages pages(printer, setup);
  std::vector<formats::pdf::TablePages::Column> columns;
  std::vector<int> shown = grid.visibleColumns();
  for (size_t c = 0; c < t.titles.size(); ++c) {
    db::FieldType type = grid.dataSet() && c < shown.size() ? grid.dataSet()->field(shown[c]).type()
                                                            : db::FieldType::VarChar;
    columns.push_back({t.titles[c], t.widths[c], formats::isNumber(type)});
  }
  if (!pages.begin(columns)) return;
  for (const auto& row : t.rows)
    pages.row(QStringList(row.begin(), row.end()));
  pages.finish();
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
