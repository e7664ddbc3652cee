#include "framework/ui/TfmErrorFormDB.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/ErrorCatalogue.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TfmEditErrorDB.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

TfmErrorFormDB::TfmErrorFormDB(QWidget* parent) : QDialog(parent) {
  setObjectName("fmErrorFormDB");
  setWindowTitle("Ошибка");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(false);
  resize(520, 320);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
  picture->setAlignment(Qt::AlignTop);
  top->addWidget(picture);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  meMessage_ = new QPlainTextEdit(splitter);
  meMessage_->setReadOnly(true);
  meNative_ = new QPlainTextEdit(splitter);
  meNative_->setReadOnly(true);
  splitter->setStretchFactor(1, 1);
  top->addWidget(splitter, 1);
  auto* buttons = new QHBoxLayout;
  sbEdit_ = new QToolButton(this);
  sbEdit_->setText("Редактировать описание");
  sbEdit_->setAutoRaise(true);
  bbOk_ = new QPushButton("Принять", this);
  bbCancel_ = new QPushButton("Отмена", this);
  buttons->addWidget(sbEdit_);
  buttons->addStretch();
  buttons->addWidget(bbOk_);
  buttons->addWidget(bbCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  connect(sbEdit_, &QToolButton::clicked, this, &TfmErrorFormDB::editExplanation);
  connect(bbOk_, &QPushButton::clicked, this, &TfmErrorFormDB::acceptRecord);
  connect(bbCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TfmErrorFormDB::~TfmErrorFormDB() = default;

void TfmErrorFormDB::show(const ErrorMessage& record, ErrorCatalogue& owner) {
  state_.showRecord(record, owner);
  fill();
  QDialog::show();
  if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
  raise();
}

void TfmErrorFormDB::fill() {
  meMessage_->setPlainText(qs(state_.record().Message));
  meNative_->setPlainText(qs(state_.record().MessageNative));
}

void TfmErrorFormDB::editExplanation() {
  if (!editor_) editor_ = new TfmEditErrorDB(this);
  editor_->setTexts(state_.record().Message, state_.record().MessageNative);
  if (editor_->exec() == QDialog::Accepted) {
    state_.explanationEdited(editor_->explanation());
    fill();
  }
}

void TfmErrorFormDB::acceptRecord() {
  guarded(uiPrompter(), [&] { state_.accept(); });
  accept();
}

}  // namespace klonar::framework::ui
