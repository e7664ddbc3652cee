#include "framework/ui/ImportWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "formats/CellText.h"
#include "formats/DataSetSink.h"
#include "formats/ImportFormat.h"
#include "formats/Importer.h"
#include "framework/Log.h"
#include "framework/Prompter.h"
#include "framework/ui/BarProgress.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtPrompter.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"
#include "platform/FileSystem.h"

namespace klonar::framework::ui {

namespace {

enum Page { kFile, kMapping, kRefusals, kRun };
constexpr int kPreviewRows = 10;

// The log of the run: lines into the page's text, refused ones as they come.
class PageLog : public Log {
 public:
  explicit PageLog(QPlainTextEdit& edit) : edit_(edit) {}
  void append(std::string_view line) override { edit_.appendPlainText(qs(std::string(line))); }
  void clear() override { edit_.clear(); }
  void setStyle(int style) override { style_ = style; }
  int style() const override { return style_; }

 private:
  QPlainTextEdit& edit_;
  int style_ = kPlain;
};

}  // namespace

ImportWizard::ImportWizard(TDBGridEh& grid, QWidget* parent) : QWizard(parent), grid_(grid) {
  setObjectName("ImportWizard");
  setWindowTitle("Импорт данных");
  setWizardStyle(QWizard::ClassicStyle);
  setButtonText(QWizard::BackButton, "< Назад");
  setButtonText(QWizard::NextButton, "Далее >");
  setButtonText(QWizard::FinishButton, "Готово");
  setButtonText(QWizard::CancelButton, "Отмена");
  setOption(QWizard::NoBackButtonOnLastPage);

  auto* filePage = new QWizardPage;
  filePage->setTitle("Файл и формат");
  auto* ff = new QFormLayout(filePage);
  file_ = new QLineEdit;
  auto* browse = new QPushButton("Обзор...");
  auto* row = new QHBoxLayout;
  row->addWidget(file_);
  row->addWidget(browse);
  ff->addRow(buddyLabel("Ф&айл:", file_), row);
  format_ = new QComboBox;
  for (const auto& f : formats::importFormats())
    format_->addItem(qs(f.caption));
  ff->addRow(buddyLabel("&Формат:", format_), format_);
  csv_.addTo(*ff);
  header_ = new QCheckBox("Первая строка содержит названия столбцов");
  header_->setChecked(true);
  ff->addRow(header_);
  addPage(filePage);

  auto* mapPage = new QWizardPage;
  mapPage->setTitle("Соответствие полей");
  auto* ml = new QVBoxLayout(mapPage);
  mapping_ = new QTableWidget(0, 2);
  mapping_->setAccessibleName("Соответствие полей");
  mapping_->setHorizontalHeaderLabels({"Поле таблицы", "Столбец файла"});
  mapping_->horizontalHeader()->setStretchLastSection(true);
  mapping_->verticalHeader()->hide();
  ml->addWidget(mapping_);
  auto* previewLabel = new QLabel("Первые строки файла:");
  preview_ = new QTableWidget;
  preview_->setAccessibleName("Первые строки файла");
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  previewLabel->setBuddy(preview_);
  ml->addWidget(previewLabel);
  ml->addWidget(preview_);
  addPage(mapPage);

  auto* refusalPage = new QWizardPage;
  refusalPage->setTitle("Отказанные строки");
  auto* rl = new QVBoxLayout(refusalPage);
  rl->addWidget(new QLabel("Если таблица не примет строку файла:"));
  skip_ = new QRadioButton("Записать строку в протокол и продолжить");
  stop_ = new QRadioButton("Остановить импорт, ничего не загружая");
  skip_->setChecked(true);
  rl->addWidget(skip_);
  rl->addWidget(stop_);
  rl->addStretch();
  addPage(refusalPage);

  auto* runPage = new QWizardPage;
  runPage->setTitle("Загрузка");
  auto* ul = new QVBoxLayout(runPage);
  bar_ = new QProgressBar;
  bar_->setAccessibleName("Ход импорта");
  ul->addWidget(bar_);
  status_ = new QLabel;
  status_->setWordWrap(true);
  ul->addWidget(status_);
  auto* logLabel = new QLabel("&Протокол:");
  log_ = new QPlainTextEdit;
  log_->setReadOnly(true);
  log_->setAccessibleName("Протокол");
  logLabel->setBuddy(log_);
  ul->addWidget(logLabel);
  ul->addWidget(log_);
  addPage(runPage);

  connect(browse, &QPushButton::clicked, this, &ImportWizard::browse);
  connect(file_, &QLineEdit::textChanged, this, [this](const QString& t) {
    format_->setCurrentIndex(static_cast<int>(formats::importFormatOf(ss(t).c_str())));
  });
  resize(640, 480);
}

ImportWizard::~ImportWizard() = default;

QString ImportWizard::log() const {
  return log_->toPlainText();
}

QString ImportWizard::status() const {
  return status_->text();
}

void ImportWizard::browse() {
  FileChoice choice;
  choice.title = "Импорт данных";
  choice.initialPath = "file1";
  std::vector<std::string> filters;
  for (const auto& f : formats::importFormats())
    filters.push_back(f.caption + "|" + text::replaceAll(f.extensions, " ", ";"));
  choice.filter = text::join(filters, "|");
  choice.filterIndex = format_->currentIndex() + 1;
  if (auto chosen = uiPrompter().chooseOpenFile(choice)) file_->setText(qs(chosen->path));
}

std::unique_ptr<formats::RowReader> ImportWizard::openFile() const {
  formats::CsvOptions csv;
  csv.separator = csv_.separator();
  csv.quote = csv_.quote();
  csv.utf8 = csv_.utf8();
  csv.header = header_->isChecked();
  auto format = formats::importFormats().at(static_cast<size_t>(format_->currentIndex())).format;
  return formats::openReader(format, uiFileSystem().native(ss(file_->text())), csv);
}

bool ImportWizard::validateCurrentPage() {
  if (currentId() == kFile) {
    // The file must open as its format before its columns are mapped.
    return guarded(uiPrompter(), [&] {
      if (text::trim(ss(file_->text())).empty()) throw Error(ErrorKind::File, "Не указан файл");
      openFile();
    });
  }
  return QWizard::validateCurrentPage();
}

void ImportWizard::fillMapping() {
  db::DataSet* ds = grid_.dataSet();
  std::unique_ptr<formats::RowReader> reader;
  if (!ds || !guarded(uiPrompter(), [&] { reader = openFile(); })) return;
  std::vector<db::ColumnInfo> fields;
  std::vector<std::string> titles;
  for (int f = 0; f < ds->fieldCount(); ++f) {
    fields.push_back(ds->field(f).info());
    titles.push_back(ss(grid_.columnTitle(f)));
  }
  std::vector<std::vector<std::string>> rows;
  guarded(uiPrompter(), [&] {
    while (static_cast<int>(rows.size()) < kPreviewRows && reader->next()) {
      std::vector<std::string> cells;
      for (const db::Value& v : reader->values())
        cells.push_back(formats::cellText(v));
      rows.push_back(cells);
    }
  });
  const std::vector<std::string>& columns = reader->columns();
  std::vector<int> byName = formats::Importer::mappingByName(columns, fields, titles);
  mapping_->setRowCount(static_cast<int>(fields.size()));
  choices_.clear();
  for (size_t f = 0; f < fields.size(); ++f) {
    auto* item = new QTableWidgetItem(qs(titles[f]));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    mapping_->setItem(static_cast<int>(f), 0, item);
    auto* choice = new QComboBox;
    choice->setAccessibleName(qs(titles[f]));
    choice->addItem("— не загружать —");
    for (const std::string& c : columns)
      choice->addItem(qs(c));
    choice->setCurrentIndex(byName[f] + 1);
    mapping_->setCellWidget(static_cast<int>(f), 1, choice);
    choices_.push_back(choice);
  }
  preview_->clear();
  preview_->setColumnCount(static_cast<int>(columns.size()));
  preview_->setRowCount(static_cast<int>(rows.size()));
  QStringList headers;
  for (const std::string& c : columns)
    headers << qs(c);
  preview_->setHorizontalHeaderLabels(headers);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      preview_->setItem(static_cast<int>(r), static_cast<int>(c),
                        new QTableWidgetItem(qs(rows[r][c])));
}

void ImportWizard::initializePage(int id) {
  if (id == kMapping) fillMapping();
  if (id == kRun) QTimer::singleShot(0, this, [this] { runImport(); });
  QWizard::initializePage(id);
}

void ImportWizard::reject() {
  if (running_) {
    cancelled_ = true;  // the run rolls back, then the wizard stays on its result
    return;
  }
  QWizard::reject();
}

bool ImportWizard::runImport() {
  if (running_ || done_) return false;
  db::DataSet* ds = grid_.dataSet();
  if (!ds || !ds->isActive()) return false;
  running_ = true;
  cancelled_ = false;
  button(QWizard::FinishButton)->setEnabled(false);
  status_->setText("Загрузка...");
  std::vector<int> mapping;
  for (QComboBox* c : choices_)
    mapping.push_back(c->currentIndex() - 1);
  formats::ImportResult result;
  PageLog log(*log_);
  bool ok = guarded(uiPrompter(), [&] {
    std::unique_ptr<formats::RowReader> reader = openFile();
    if (mapping.size() != static_cast<size_t>(ds->fieldCount())) {
      std::vector<db::ColumnInfo> fields;
      for (int f = 0; f < ds->fieldCount(); ++f)
        fields.push_back(ds->field(f).info());
      mapping = formats::Importer::mappingByName(reader->columns(), fields);
    }
    QtEvents events;
    BarProgress progress(*bar_, cancelled_);
    formats::DataSetSink sink(*ds);
    result = formats::Importer(log, events, &progress)
                 .run(*reader, mapping, sink,
                      stop_->isChecked() ? formats::OnRefusal::Stop : formats::OnRefusal::Skip,
                      "Импорт из файла " + ss(file_->text()));
  });
  running_ = false;
  done_ = true;
  button(QWizard::FinishButton)->setEnabled(true);
  if (!ok) {
    status_->setText("Ничего не загружено");
    return false;
  }
  if (result.cancelled || result.stopped) {
    status_->setText(result.cancelled ? "Импорт отменён: ничего не загружено"
                                      : "Импорт остановлен: ничего не загружено");
    return false;
  }
  status_->setText(qs("Загружено строк: " + std::to_string(result.loaded) +
                      ", не загружено строк: " + std::to_string(result.refused)));
  return true;
}

}  // namespace klonar::framework::ui
