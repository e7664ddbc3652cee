#include "shell/ui/TfmDataBases.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Text.h"
#include "base/WinPath.h"
#include "db/NewDatabase.h"
#include "framework/Prompter.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "platform/FileSystem.h"
#include "shell/FirstStart.h"
#include "shell/ui/TfmNewMetadata.h"

namespace klonar::shell::ui {

using framework::ui::qs;
using framework::ui::ss;
using M = DatabaseListModel;

namespace {

enum class Chooser { None, File, Folder };

struct FieldSpec {
  int column;
  const char* label;
  Chooser chooser;
  const char* filter;
};

const FieldSpec kFields[] = {
    {M::kPathDB, "Путь к базе данных", Chooser::File, "Базы данных (*.gdb *.fdb);;Все файлы (*)"},
    {M::kRootPath, "Root - каталог", Chooser::Folder, nullptr},
    {M::kInterBaseFolder, "Путь к файлу isc4.gdb IBase-серв.", Chooser::File,
     "Базы данных (*.gdb *.fdb);;Все файлы (*)"},
    {M::kIniDataBase, "Ini - база данных", Chooser::File,
     "Базы данных (*.gdb *.fdb);;Все файлы (*)"},
    {M::kMetaDataFileName, "Путь к базе метаданных печати", Chooser::None, nullptr},
    {M::kMetaDataSys, "Путь к базе метаданных системы", Chooser::None, nullptr},
    {M::kFoneMusic, "Путь к фоновой музыке", Chooser::Folder, nullptr},
    {M::kHelpDir, "Путь к помощи", Chooser::Folder, nullptr},
    {M::kMainHelpFile, "Главный файл помощи", Chooser::File, "HTML (*.htm *.html)"},
    {M::kSkinFolder, "Каталог для скинов", Chooser::Folder, nullptr},
    {M::kIBServerName, "Название сервера", Chooser::None, nullptr},
};

// The characters a path field shows at least.
constexpr int kPathChars = 48;

const FieldSpec* specOf(int column) {
  for (const FieldSpec& f : kFields)
    if (f.column == column) return &f;
  return nullptr;
}

}  // namespace

TfmDataBases::TfmDataBases(framework::Prompter& prompter, platform::FileSystem& fs,
                           const platform::MachineProfile& profile, std::string path,
                           QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      fs_(fs),
      listPath_(path),
      model_(prompter, fs, profile, std::move(path)) {
  setObjectName("fmDataBases");
  setWindowTitle("Базы данных");
  resize(980, 440);
  grid_ = new QTableWidget(0, 1, this);
  grid_->setObjectName("dgeDataBases");
  grid_->setAccessibleName("Базы данных");
  grid_->setHorizontalHeaderLabels({"Название базы данных"});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  pages_ = new QTabWidget(this);
  pages_->addTab(page({{M::kPathDB, nullptr},
                       {M::kRootPath, nullptr},
                       {M::kInterBaseFolder, nullptr},
                       {M::kIniDataBase, nullptr},
                       {M::kMetaDataFileName, nullptr},
                       {M::kMetaDataSys, nullptr}}),
                 "Главное");
  QWidget* main = pages_->widget(0);
  auto* mainLayout = static_cast<QFormLayout*>(main->layout());
  cbDefault_ = new QCheckBox("По умолчанию", main);
  cbDefault_->setObjectName("cbDefault");
  auto* copy = new QPushButton("Копия", main);
  auto* row = new QHBoxLayout;
  row->addWidget(cbDefault_);
  row->addStretch();
  row->addWidget(copy);
  mainLayout->addRow(row);
  pages_->addTab(page({{M::kFoneMusic, nullptr},
                       {M::kHelpDir, nullptr},
                       {M::kMainHelpFile, nullptr},
                       {M::kSkinFolder, nullptr},
                       {M::kIBServerName, nullptr}}),
                 "Дополнительное");

  auto* nameRow = new QFormLayout;
  auto* name = new QLineEdit(this);
  name->setObjectName("edNameDB");
  edits_[M::kNameDB] = name;
  nameRow->addRow("Название базы данных", name);
  connect(name, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.setValue(M::kNameDB, ss(t));
    if (grid_->currentRow() >= 0) grid_->setItem(grid_->currentRow(), 0, new QTableWidgetItem(t));
  });

  auto* right = new QVBoxLayout;
  right->addLayout(nameRow);
  right->addWidget(pages_, 1);
  auto* top = new QHBoxLayout;
  grid_->setMinimumWidth(160);
  top->addWidget(grid_, 1);
  top->addLayout(right, 4);

  auto* remove = new QPushButton("Удалить", this);
  // Beside the list's own commands: it works on an empty list too.
  auto* create = new QPushButton("Создать базу...", this);
  create->setObjectName("bbCreateDB");
  create->setToolTip("Создать новую базу метаданных и хранилище настроек");
  auto* save = new QPushButton("Сохранить", this);
  auto* choose = new QPushButton("Выбрать", this);
  auto* cancel = new QPushButton("Отмена", this);
  choose->setToolTip("Alt+Enter");
  cancel->setToolTip("Shift+Esc");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(remove);
  buttons->addWidget(create);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  framework::Prompter& p = prompter;
  // Toggled, not clicked: a screen reader's toggle action ticks the box without a click; the
  // box shown for another row changes nothing.
  connect(cbDefault_, &QCheckBox::toggled, this, [this](bool on) {
    if (on != model_.isDefault()) model_.setDefault(on);
  });
  connect(copy, &QPushButton::clicked, this, [this] {
    model_.copy();
    refill();
  });
  connect(create, &QPushButton::clicked, this, &TfmDataBases::createDatabase);
  connect(remove, &QPushButton::clicked, this, [this] {
    if (model_.remove()) refill();
  });
  connect(save, &QPushButton::clicked, this,
          [this, &p] { framework::ui::guarded(p, [&] { saveList(); }); });
  connect(choose, &QPushButton::clicked, this,
          [this, &p] { framework::ui::guarded(p, [&] { this->choose(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (auto seq : {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)})
    connect(new QShortcut(seq, this), &QShortcut::activated, choose, &QPushButton::click);
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Escape), this), &QShortcut::activated,
          this, &QDialog::reject);
  connect(grid_, &QTableWidget::cellDoubleClicked, choose, &QPushButton::click);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r) {
    if (loading_ || r < 0) return;
    model_.setCurrent(r);
    showCurrent();
  });

  model_.load();
  refill();
}

QWidget* TfmDataBases::page(const std::vector<std::pair<int, const char*>>& fields) {
  auto* w = new QWidget(this);
  auto* form = new QFormLayout(w);
  for (const auto& f : fields) {
    const FieldSpec* def = specOf(f.first);
    auto* edit = new QLineEdit(w);
    edit->setObjectName(QString("ed") + M::columnName(f.first));
    edit->setMaxLength(static_cast<int>(M::columnSize(f.first)));
    // Wide enough to show a path of some folders.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kPathChars);
    edits_[f.first] = edit;
    int column = f.first;
    connect(edit, &QLineEdit::textEdited, this,
            [this, column](const QString& t) { model_.setValue(column, ss(t)); });
    // The label names the edit (its buddy) and its chooser for a screen reader.
    auto* label = new QLabel(def ? def->label : M::columnName(f.first), w);
    label->setBuddy(edit);
    edit->setAccessibleName(label->text());
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (def && def->chooser != Chooser::None) {
      auto* pick = new QToolButton(w);
      pick->setText("...");
      pick->setAccessibleName("Выбрать: " + label->text());
      pick->setToolTip(def->chooser == Chooser::Folder ? "Выбрать каталог" : "Выбрать файл");
      Chooser kind = def->chooser;
      const char* filter = def->filter;
      connect(pick, &QToolButton::clicked, this, [this, edit, column, kind, filter] {
        QString chosen = kind == Chooser::Folder
                             ? QFileDialog::getExistingDirectory(this, {}, edit->text())
                             : QFileDialog::getOpenFileName(this, {}, edit->text(), filter);
        if (chosen.isEmpty()) return;
        edit->setText(chosen);
        model_.setValue(column, ss(chosen));
      });
      row->addWidget(pick);
    }
    form->addRow(label, row);
  }
  return w;
}

QLineEdit* TfmDataBases::edit(int column) const {
  auto it = edits_.find(column);
  return it == edits_.end() ? nullptr : it->second;
}

QPushButton* TfmDataBases::button(const QString& caption) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

void TfmDataBases::refill() {
  loading_ = true;
  grid_->setRowCount(model_.rowCount());
  for (int r = 0; r < model_.rowCount(); ++r)
    grid_->setItem(r, 0, new QTableWidgetItem(qs(model_.rows()[r].column[M::kNameDB])));
  if (model_.current() >= 0) grid_->setCurrentCell(model_.current(), 0);
  loading_ = false;
  showCurrent();
}

void TfmDataBases::showCurrent() {
  for (auto& [column, edit] : edits_)
    edit->setText(qs(model_.value(column)));
  cbDefault_->setChecked(model_.isDefault());
  bool any = model_.current() >= 0;
  pages_->setEnabled(any);
  for (auto& [column, edit] : edits_)
    edit->setEnabled(any);
}

void TfmDataBases::saveList() {
  model_.save();
  refill();
}

void TfmDataBases::choose() {
  if (model_.save()) accept();
}

void TfmDataBases::setLogin(std::string user, std::string password) {
  loginUser_ = std::move(user);
  loginPassword_ = std::move(password);
}

std::string TfmDataBases::suggestedPath() const {
  // The entry's own path when it names nothing yet, else a new file beside the list.
  std::string own = text::trim(model_.value(M::kPathDB));
  if (!own.empty()) return db::isLocalDatabasePath(own) && !fs_.exists(own) ? own : std::string();
  std::string beside = winpath::folderPart(listPath_) + shell::FirstStart::kMetadataFile;
  return fs_.exists(beside) ? std::string() : beside;
}

void TfmDataBases::createDatabase() {
  TfmNewMetadata dialog(prompter_, fs_, this);
  dialog.setMetadataPath(suggestedPath());
  dialog.setLogin(loginUser_, loginPassword_);
  if (showNewDatabase)
    showNewDatabase(dialog);
  else
    dialog.exec();
  if (dialog.result() != QDialog::Accepted) return;
  const NewMetadataSet& made = dialog.created();
  if (model_.current() < 0) model_.appendRow();
  model_.setValue(M::kPathDB, made.metadata);
  if (!made.settings.empty()) model_.setValue(M::kIniDataBase, made.settings);
  if (text::isBlank(model_.value(M::kNameDB)))
    model_.setValue(M::kNameDB, winpath::nameWithoutExtension(made.metadata));
  // A list without a default entry gets this one, so that "Готово" logs in to it.
  bool anyDefault = false;
  for (const DatabaseListEntry& e : model_.rows())
    anyDefault = anyDefault || e.isDefault();
  if (!anyDefault) model_.setDefault(true);
  refill();
}

void TfmDataBases::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert) {
    model_.appendRow();
    refill();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // Shift+Esc cancels; Esc alone does nothing
  QDialog::keyPressEvent(event);
}

}  // namespace klonar::shell::ui
