#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextLayout;

namespace klonar::formats::pdf {

// A grid laid out on pages as the print preview shows it: the title above the table on the
// first page, the page header under it, the column titles (bold, on a grey ground) at the
// top of every page, the rows with their cells wrapped to the column widths and ruled, the
// page footer after the table. Columns keep their screen widths; wider together than the
// page, they shrink in proportion and the font with them (to 6 points at least). A row that
// does not fit the rest of a page starts the next one; a row taller than a page runs on
// across pages, line by line. Each page is painted as the rows come, so any number of rows
// takes the same memory.
class TablePages {
 public:
  struct Column {
    QString title;
    int width = 100;  // in screen pixels (96 per inch)
    bool right = false;
  };
  struct Setup {
    QString title;
    QString header;
    QString footer;
    bool columnTitles = true;
  };

  // The device must outlive the object; painting starts with begin().
  TablePages(QPagedPaintDevice& device, Setup setup);
  ~TablePages();

  // False when the device cannot be painted on (a file that cannot be written).
  bool begin(const std::vector<Column>& columns);
  void row(const QStringList& cells);
  void finish();

 private:
  struct Cell;
  void newPage();
  void drawTitles();
  double lineHeight() const;

  QPagedPaintDevice& device_;
  Setup setup_;
  QPainter painter_;
  std::vector<Column> columns_;
  std::vector<double> widths_, lefts_;
  QFont font_, bold_;
  double pad_ = 2, top_ = 0, y_ = 0, bottom_ = 0, width_ = 0;
  bool started_ = false;
};

}  // namespace klonar::formats::pdf
