#include "framework/ui/TfmEditErrorDB.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "framework/ui/QtText.h"

namespace klonar::framework::ui {

TfmEditErrorDB::TfmEditErrorDB(QWidget* parent) : QDialog(parent) {
  setObjectName("fmEditErrorDB");
  setWindowTitle("Редактирование описания");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  resize(480, 360);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Исходное описание", this));
  meSource_ = new QPlainTextEdit(this);
  meSource_->setReadOnly(true);
  layout->addWidget(meSource_);
  layout->addWidget(new QLabel("Перевод", this));
  meTranslation_ = new QPlainTextEdit(this);
  layout->addWidget(meTranslation_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbOk_ = new QPushButton("Выбрать", this);
  bbCancel_ = new QPushButton("Отмена", this);
  bbOk_->setToolTip("Ctrl+Enter");
  bbCancel_->setToolTip("Shift+Esc");
  buttons->addWidget(bbOk_);
  buttons->addWidget(bbCancel_);
  layout->addLayout(buttons);
  connect(bbOk_, &QPushButton::clicked, this, &QDialog::accept);
  connect(bbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  for (auto seq : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
    connect(new QShortcut(seq, this), &QShortcut::activated, this, &QDialog::accept);
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Escape), this), &QShortcut::activated,
          this, &QDialog::reject);
}

void TfmEditErrorDB::setTexts(const std::string& message, const std::string& explanation) {
  meSource_->setPlainText(qs(message));
  meTranslation_->setPlainText(qs(explanation));
}

std::string TfmEditErrorDB::explanation() const {
  return ss(meTranslation_->toPlainText());
}

}  // namespace klonar::framework::ui
