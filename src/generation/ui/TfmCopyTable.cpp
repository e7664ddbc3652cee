#include "generation/ui/TfmCopyTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/Prompter.h"
#include "framework/ui/QtText.h"
#include "framework/ui/UiServices.h"
#include "generation/CopyTable.h"
#include "generation/RunServices.h"
#include "generation/ui/CommandRunner.h"
#include "generation/ui/GaugeProgress.h"
#include "platform/MachineProfile.h"

namespace klonar::generation::ui {

using framework::ui::qs;
using framework::ui::ss;

namespace {

QLabel* labelFor(const char* text, QLineEdit* edit, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(edit);
  edit->setAccessibleName(label->text());
  return label;
}

// The caption breaks before its parenthesis to fit the window's width; the button is named
// by the whole caption.
QPushButton* copyButton(const char* name, const char* caption, QWidget* parent) {
  QString text = QString::fromUtf8(caption);
  auto* b = new QPushButton(QString(text).replace(" (", "\n("), parent);
  b->setAccessibleName(text);
  b->setObjectName(name);
  b->setToolTip(QStringLiteral("Конвертировать текущую таблицу"));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfmCopyTable::TfmCopyTable(RunServices& services, std::unique_ptr<platform::MachineProfile> profile)
    : log_(services.log()),
      profile_(profile
                   ? std::move(profile)
                   : std::make_unique<platform::MachineProfile>(platform::MachineProfile::load())),
      copy_(std::make_unique<CopyTable>(services, *profile_)) {
  setWindowTitle(QStringLiteral("Копирование таблиц"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(sourceGroup());
  layout->addWidget(recipientGroup());
  meFields_ = new QPlainTextEdit(this);
  meFields_->setObjectName("meFields");
  auto* fieldsLabel = new QLabel(QStringLiteral("Поля"), this);
  fieldsLabel->setBuddy(meFields_);
  meFields_->setAccessibleName(fieldsLabel->text());
  layout->addWidget(fieldsLabel);
  layout->addWidget(meFields_, 1);
  byNumber_ = copyButton("sbCopyTableIndex", "Копировать текущую таблицу (по номерам полей)", this);
  byName_ = copyButton("sbCopyTableName", "Копировать текущую таблицу (по названиям полей)", this);
  layout->addWidget(byNumber_);
  layout->addWidget(byName_);
  connect(byNumber_, &QPushButton::clicked, this, [this] { copy(false); });
  connect(byName_, &QPushButton::clicked, this, [this] { copy(true); });
  copy_->createProgress = [this]() -> std::unique_ptr<framework::Progress> {
    return std::make_unique<GaugeProgress>(window());
  };
  setFixedWidth(334);
  setMinimumHeight(325);
  resize(334, 420);
}

TfmCopyTable::~TfmCopyTable() = default;

QLineEdit* TfmCopyTable::fileNameEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  QAction* browse = edit->addAction(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon),
                                    QLineEdit::TrailingPosition);
  browse->setText(QStringLiteral("Выбрать файл"));
  browse->setToolTip(browse->text());
  connect(browse, &QAction::triggered, this, [this, edit] { this->browse(edit); });
  return edit;
}

QGroupBox* TfmCopyTable::sourceGroup() {
  auto* box = new QGroupBox(QStringLiteral("Источник"), this);
  box->setObjectName("gbSource");
  edAlias_ = new QLineEdit(box);
  edAlias_->setObjectName("edAlias");
  feSource_ = fileNameEdit(box);
  feSource_->setObjectName("feSource");
  edSource_ = new QLineEdit(box);
  edSource_->setObjectName("edSource");
  auto* form = new QVBoxLayout(box);
  form->setSpacing(2);
  for (auto [text, edit] :
       {std::pair{"Алиас", edAlias_}, std::pair{"Имя файла базы данных", feSource_},
        std::pair{"Название таблицы", edSource_}}) {
    form->addWidget(labelFor(text, edit, box));
    form->addWidget(edit);
  }
  return box;
}

QGroupBox* TfmCopyTable::recipientGroup() {
  auto* box = new QGroupBox(QStringLiteral("Получатель"), this);
  box->setObjectName("gbRecipient");
  feRecipient_ = fileNameEdit(box);
  feRecipient_->setObjectName("feRecipient");
  edRecipient_ = new QLineEdit(box);
  edRecipient_->setObjectName("edRecipient");
  auto* form = new QVBoxLayout(box);
  form->setSpacing(2);
  for (auto [text, edit] : {std::pair{"Имя файла базы данных", feRecipient_},
                            std::pair{"Название таблицы", edRecipient_}}) {
    form->addWidget(labelFor(text, edit, box));
    form->addWidget(edit);
  }
  return box;
}

void TfmCopyTable::browse(QLineEdit* field) {
  framework::FileChoice choice;
  choice.initialPath = ss(field->text());
  choice.filter = CopyTable::kDatabaseFilter;
  if (auto file = framework::ui::uiPrompter().chooseOpenFile(choice))
    field->setText(qs(file->path));
}

void TfmCopyTable::copy(bool byName) {
  CommandRunner::run(
      {byNumber_, byName_, edAlias_, feSource_, edSource_, feRecipient_, edRecipient_},
      [this, byName] {
        copy_->fields = {ss(edAlias_->text()), ss(feSource_->text()), ss(edSource_->text()),
                         ss(feRecipient_->text()), ss(edRecipient_->text())};
        if (byName)
          copy_->copyByName();
        else
          copy_->copyByNumber();
      },
      &log_);
}

void TfmCopyTable::closeEvent(QCloseEvent* event) {
  // The copy holds the window's objects while it runs.
  if (CommandRunner::running()) {
    event->ignore();
    return;
  }
  TMDIChild::closeEvent(event);
}

}  // namespace klonar::generation::ui
