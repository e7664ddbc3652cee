#include "framework/ui/ExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "formats/Exporter.h"
#include "formats/PdfExport.h"
#include "formats/pdf/PdfTableWriter.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/ui/BarProgress.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtPrompter.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

namespace {

formats::PdfTable* openPdfTable(const char* path, const char* title, int header, char* error,
                                int errorSize) {
  try {
    return new formats::pdf::PdfTableWriter(path, title ? title : "", header != 0);
  } catch (const std::exception& e) {
    std::snprintf(error, static_cast<size_t>(errorSize), "%s", e.what());
    return nullptr;
  }
}

}  // namespace

ExportDialog::ExportDialog(TDBGridEh& grid, QWidget* parent) : QDialog(parent), grid_(grid) {
  setObjectName("ExportDialog");
  setWindowTitle("Экспорт данных");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  format_ = new QComboBox;
  for (const auto& f : formats::exportFormats())
    format_->addItem(qs(f.caption));
  form->addRow(buddyLabel("&Формат:", format_), format_);
  file_ = new QLineEdit;
  auto* browse = new QPushButton("Обзор...");
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_);
  fileRow->addWidget(browse);
  form->addRow(buddyLabel("Ф&айл:", file_), fileRow);
  layout->addLayout(form);

  auto* what = new QHBoxLayout;
  auto* columns = new QGroupBox("Столбцы");
  auto* cl = new QVBoxLayout(columns);
  visibleColumns_ = new QRadioButton("Видимые, в порядке таблицы");
  allColumns_ = new QRadioButton("Все поля набора данных");
  visibleColumns_->setChecked(true);
  cl->addWidget(visibleColumns_);
  cl->addWidget(allColumns_);
  auto* rows = new QGroupBox("Строки");
  auto* rl = new QVBoxLayout(rows);
  allRows_ = new QRadioButton("Все строки");
  selectedRows_ = new QRadioButton("Выделенные строки");
  allRows_->setChecked(true);
  rl->addWidget(allRows_);
  rl->addWidget(selectedRows_);
  what->addWidget(columns);
  what->addWidget(rows);
  layout->addLayout(what);
  header_ = new QCheckBox("Строка заголовков");
  header_->setChecked(true);
  layout->addWidget(header_);

  auto* options = new QGroupBox("Параметры формата");
  auto* of = new QFormLayout(options);
  csv_.addTo(*of);
  table_ = new QLineEdit;
  if (grid.dataSet()) table_->setText(qs(grid.dataSet()->updateTable()));
  of->addRow(buddyLabel("&Таблица SQL:", table_), table_);
  layout->addWidget(options);

  bar_ = new QProgressBar;
  bar_->setAccessibleName("Ход экспорта");
  bar_->setValue(0);
  layout->addWidget(bar_);
  status_ = new QLabel;
  status_->setWordWrap(true);
  layout->addWidget(status_);
  auto* buttons = new QDialogButtonBox;
  run_ = buttons->addButton("Экспорт", QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton("Отмена", QDialogButtonBox::ActionRole);
  close_ = buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
  cancel_->setEnabled(false);
  run_->setDefault(true);
  layout->addWidget(buttons);

  connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
  connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChanged);
  connect(run_, &QPushButton::clicked, this, [this] { exportNow(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  connect(close_, &QPushButton::clicked, this, &ExportDialog::reject);
  format_->setCurrentIndex(1);
  formatChanged();
}

ExportDialog::~ExportDialog() = default;

void ExportDialog::usePdfWriter() {
  formats::usePdfTables(&openPdfTable);
}

QString ExportDialog::status() const {
  return status_->text();
}

void ExportDialog::reject() {
  if (running_) {
    cancelled_ = true;  // closing while it runs stops the export first
    return;
  }
  QDialog::reject();
}

void ExportDialog::formatChanged() {
  const auto& info = formats::exportFormats().at(static_cast<size_t>(format_->currentIndex()));
  using F = formats::ExportFormat;
  bool text = info.format == F::Csv || info.format == F::Text;
  csv_.separatorBox()->setEnabled(info.format == F::Csv);
  csv_.quoteBox()->setEnabled(text);
  csv_.encodingBox()->setEnabled(text || info.format == F::Dbf);
  table_->setEnabled(info.format == F::Sql);
  QString name = file_->text();
  if (!name.isEmpty()) {
    int dot = name.lastIndexOf('.');
    int slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    if (dot > slash) name.truncate(dot);
    file_->setText(name + "." + qs(info.extension));
  }
}

void ExportDialog::browse() {
  const auto& info = formats::exportFormats().at(static_cast<size_t>(format_->currentIndex()));
  FileChoice choice;
  choice.title = "Экспорт данных";
  choice.initialPath = file_->text().isEmpty() ? "file1." + info.extension : ss(file_->text());
  choice.filter = info.caption + "|*." + info.extension;
  if (auto chosen = SaveDialog::choose(uiPrompter(), choice)) {
    std::string path = chosen->path;
    if (!text::endsWithNoCase(path, "." + info.extension)) path += "." + info.extension;
    file_->setText(qs(path));
  }
}

bool ExportDialog::exportNow() {
  if (running_) return false;
  db::DataSet* ds = grid_.dataSet();
  if (!ds || !ds->isActive()) return false;
  const auto& info = formats::exportFormats().at(static_cast<size_t>(format_->currentIndex()));
  formats::ExportJob job;
  job.format = info.format;
  job.path = text::trim(ss(file_->text()));
  if (job.path.empty()) {
    uiPrompter().errorBox("Не указан файл");
    return false;
  }
  if (!text::endsWithNoCase(job.path, "." + info.extension)) job.path += "." + info.extension;
  job.options.header = header_->isChecked();
  job.options.separator = csv_.separator();
  job.options.quote = csv_.quote();
  job.options.utf8 = csv_.utf8();
  job.options.table = ss(table_->text());
  job.options.title = ss(grid_.window()->windowTitle());
  if (ds->connection()) job.options.dialect = ds->connection()->dialect();
  std::vector<int> fields;
  if (allColumns_->isChecked()) {
    for (int f = 0; f < ds->fieldCount(); ++f)
      fields.push_back(f);
  } else {
    fields = grid_.visibleColumns();
  }
  for (int f : fields) {
    const db::Field& field = ds->field(f);
    job.columns.push_back(
        {field.name(), ss(grid_.columnTitle(f)), field.info(), grid_.columnWidth(f)});
  }
  std::vector<int> rows;
  if (selectedRows_->isChecked()) {
    rows = grid_.selectedBlock().rows;
  } else {
    for (int r = 0; r < ds->recordCount(); ++r)
      rows.push_back(r);
  }
  job.total = static_cast<long long>(rows.size());
  formats::DataSetRows source(*ds, rows, fields);
  running_ = true;
  cancelled_ = false;
  run_->setEnabled(false);
  cancel_->setEnabled(true);
  status_->setText("Экспорт...");
  formats::ExportResult result;
  bool ok = guarded(uiPrompter(), [&] {
    QtEvents events;
    BarProgress progress(*bar_, cancelled_, true);
    result = formats::Exporter(uiFileSystem(), events, &progress).run(job, source);
  });
  running_ = false;
  run_->setEnabled(true);
  cancel_->setEnabled(false);
  if (!ok) {
    status_->setText("Файл не записан");
    return false;
  }
  if (result.cancelled) {
    status_->setText("Экспорт отменён: файл не записан");
    return false;
  }
  status_->setText(qs("Записано строк: " + std::to_string(result.rows) + " в файл " + job.path));
  return true;
}

}  // namespace klonar::framework::ui
