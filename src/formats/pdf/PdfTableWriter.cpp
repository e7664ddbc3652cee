#include "formats/pdf/PdfTableWriter.h"

#include <QDate>
#include <QPageLayout>
#include <QPdfWriter>
#include <stdexcept>

#include "formats/pdf/TablePages.h"

namespace klonar::formats::pdf {

PdfTableWriter::PdfTableWriter(const std::string& path, const std::string& title, bool header)
    : path_(path), writer_(std::make_unique<QPdfWriter>(QString::fromStdString(path))) {
  writer_->setResolution(300);
  writer_->setPageSize(QPageSize(QPageSize::A4));
  writer_->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer_->setTitle(QString::fromStdString(title));
  writer_->setCreator("Klonar");
  TablePages::Setup setup;
  setup.title = QString::fromStdString(title);
  setup.footer = QDate::currentDate().toString("dd.MM.yyyy");
  setup.columnTitles = header;
  pages_ = std::make_unique<TablePages>(*writer_, setup);
}

PdfTableWriter::~PdfTableWriter() {
  pages_.reset();
}

void PdfTableWriter::begin(const std::vector<Column>& columns) {
  std::vector<TablePages::Column> cols;
  int total = 0;
  for (const Column& c : columns) {
    cols.push_back({QString::fromStdString(c.title), c.width, c.right});
    total += c.width;
  }
  // Wider than a portrait page (180 mm, in screen pixels), the table goes on landscape pages.
  if (total > 180 / 25.4 * 96) writer_->setPageOrientation(QPageLayout::Landscape);
  if (!pages_->begin(cols)) throw std::runtime_error("не удаётся создать файл " + path_);
}

void PdfTableWriter::row(const std::vector<std::string>& cells) {
  QStringList list;
  for (const std::string& c : cells)
    list << QString::fromStdString(c);
  pages_->row(list);
}

void PdfTableWriter::finish() {
  pages_->finish();
  pages_.reset();
  writer_.reset();  // the file is complete once the writer goes
}

}  // namespace klonar::formats::pdf
