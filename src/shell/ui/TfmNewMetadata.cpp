#include "shell/ui/TfmNewMetadata.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Text.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"

namespace klonar::shell::ui {

using framework::ui::qs;
using framework::ui::ss;

namespace {

// The characters a path field shows at least.
constexpr int kPathChars = 56;

QLineEdit* pathEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(255);
  e->setMinimumWidth(e->fontMetrics().averageCharWidth() * kPathChars);
  return e;
}

// A row of the form whose label names the edit for a screen reader (the label's buddy).
void addRow(QFormLayout* form, const QString& caption, QLineEdit* edit, QWidget* beside = nullptr) {
  auto* label = new QLabel(caption, form->parentWidget());
  label->setBuddy(edit);
  if (!beside) {
    form->addRow(label, edit);
    return;
  }
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(beside);
  form->addRow(label, row);
}

}  // namespace

TfmNewMetadata::TfmNewMetadata(framework::Prompter& prompter, platform::FileSystem& fs,
                               QWidget* parent)
    : QDialog(parent), prompter_(prompter), fs_(fs) {
  setObjectName("fmNewMetadata");
  setWindowTitle("Новая база метаданных");
  auto* form = new QFormLayout;
  auto* formHost = new QWidget(this);
  formHost->setLayout(form);

  edMetadata_ = pathEdit(formHost, "edMetadata");
  auto* pick = new QToolButton(formHost);
  pick->setText("...");
  pick->setToolTip("Выбрать файл базы метаданных");
  pick->setAccessibleName("Выбрать файл базы метаданных");
  addRow(form, "&Путь к базе метаданных", edMetadata_, pick);
  auto* hint = new QLabel(
      "Файл: база на встроенном сервере Firebird; сервер:путь: база на сервере.", formHost);
  hint->setObjectName("lbHint");
  form->addRow(QString(), hint);
  cbSettings_ = new QCheckBox("Создать &хранилище настроек", formHost);
  cbSettings_->setObjectName("cbSettings");
  cbSettings_->setChecked(true);
  form->addRow(QString(), cbSettings_);
  edSettings_ = pathEdit(formHost, "edSettings");
  addRow(form, "Путь к хранилищу &настроек", edSettings_);
  edUser_ = new QLineEdit(formHost);
  edUser_->setObjectName("edUser");
  addRow(form, "По&льзователь", edUser_);
  edPassword_ = new QLineEdit(formHost);
  edPassword_->setObjectName("edPassword");
  edPassword_->setEchoMode(QLineEdit::Password);
  addRow(form, "Па&роль", edPassword_);

  bbCreate_ = new QPushButton("Создать", this);
  bbCreate_->setObjectName("bbCreate");
  bbCreate_->setDefault(true);
  auto* cancel = new QPushButton("Отмена", this);
  cancel->setObjectName("bbCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bbCreate_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(formHost);
  layout->addLayout(buttons);

  connect(edMetadata_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!settingsTyped_) edSettings_->setText(qs(NewMetadataSet::settingsBeside(ss(t))));
  });
  connect(edSettings_, &QLineEdit::textEdited, this, [this] { settingsTyped_ = true; });
  connect(cbSettings_, &QCheckBox::toggled, edSettings_, &QWidget::setEnabled);
  connect(pick, &QToolButton::clicked, this, &TfmNewMetadata::chooseFile);
  connect(bbCreate_, &QPushButton::clicked, this, &TfmNewMetadata::create);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmNewMetadata::setMetadataPath(const std::string& path) {
  edMetadata_->setText(qs(path));
}

void TfmNewMetadata::setLogin(const std::string& user, const std::string& password) {
  edUser_->setText(qs(user));
  edPassword_->setText(qs(password));
}

void TfmNewMetadata::chooseFile() {
  framework::FileChoice choice;
  choice.title = "Новая база метаданных";
  choice.initialPath = ss(edMetadata_->text());
  choice.filter = "Базы данных|*.fdb;*.gdb|Все файлы|*.*";
  choice.defaultExtension = "fdb";
  if (auto chosen = framework::SaveDialog::choose(prompter_, choice)) edMetadata_->setText(qs(chosen->path));
}

void TfmNewMetadata::create() {
  NewMetadataSet set;
  set.metadata = text::trim(ss(edMetadata_->text()));
  if (cbSettings_->isChecked()) set.settings = text::trim(ss(edSettings_->text()));
  bool made = framework::ui::guarded(
      prompter_, [&] { set.create(ss(edUser_->text()), ss(edPassword_->text()), fs_); });
  if (!made) return;
  created_ = set;
  accept();
}

}  // namespace klonar::shell::ui
