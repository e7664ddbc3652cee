#include "framework/ui/TfmGaugeForm.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace klonar::framework::ui {

TfmGaugeForm::TfmGaugeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Процесс"));
  setFixedHeight(112);
  resize(360, 112);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  lbPrompt_ = new QLabel(this);
  lbPrompt_->setObjectName("lbPrompt");
  QFont bold = lbPrompt_->font();
  bold.setBold(true);
  lbPrompt_->setFont(bold);
  lbPrompt_->setAlignment(Qt::AlignCenter);
  lbPrompt_->setWordWrap(true);
  layout->addWidget(lbPrompt_);
  gaProgress_ = new QProgressBar(this);
  gaProgress_->setObjectName("gaProgress");
  gaProgress_->setTextVisible(false);
  gaProgress_->setRange(0, 0);
  layout->addWidget(gaProgress_);
  lbCount_ = new QLabel(this);
  lbCount_->setObjectName("lbCount");
  lbCount_->setAlignment(Qt::AlignCenter);
  layout->addWidget(lbCount_);
  auto* bottom = new QFrame(this);
  auto* buttons = new QHBoxLayout(bottom);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  bbCancel_ = new QPushButton(QStringLiteral("Отмена"), bottom);
  bbCancel_->setObjectName("bbCancel");
  buttons->addWidget(bbCancel_);
  buttons->addStretch();
  layout->addWidget(bottom);
  connect(bbCancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void TfmGaugeForm::start(int maximum, std::string_view prompt) {
  // A maximum of 0 keeps the bar determinate (Qt shows a busy bar for the range 0..0).
  maximum_ = maximum;
  gaProgress_->setRange(0, maximum > 0 ? maximum : 1);
  lbPrompt_->setText(QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size())));
  count_ = 0;
  gaProgress_->setValue(0);
  refreshCounter();
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  show();
}

void TfmGaugeForm::setPosition(int n) {
  gaProgress_->setValue(std::clamp(n, 0, gaProgress_->maximum()));
  count_ = n;
  refreshCounter();
}

void TfmGaugeForm::refreshCounter() {
  lbCount_->setText(QString::number(count_) + QStringLiteral(" из ") + QString::number(maximum_));
  repaint();
}

void TfmGaugeForm::processEvents() {
  QApplication::processEvents();
}

void TfmGaugeForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    cancelled_ = true;
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace klonar::framework::ui
