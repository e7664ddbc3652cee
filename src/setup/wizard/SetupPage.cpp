#include "setup/wizard/SetupPage.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace klonar::setup::wizard {

SetupPage::SetupPage(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  setFont(QFont(QStringLiteral("Arial"), 8));
}

QHBoxLayout* SetupPage::makeButtons(int buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  if (buttons & WithBack) {
    btnBack_ = new QPushButton(QStringLiteral("< Назад"), this);
    btnBack_->setObjectName("btnBack");
    btnBack_->setAutoDefault(false);
    row->addWidget(btnBack_);
    connect(btnBack_, &QPushButton::clicked, this,
            [this] { done(static_cast<int>(PageResult::Back)); });
  }
  btnNext_ = new QPushButton(QStringLiteral("Далее >"), this);
  btnNext_->setObjectName("btnNext");
  btnNext_->setDefault(true);
  row->addWidget(btnNext_);
  connect(btnNext_, &QPushButton::clicked, this,
          [this] { done(static_cast<int>(PageResult::Next)); });
  if (buttons & WithAbort) {
    bbExitSetup_ = new QPushButton(QStringLiteral("Прервать установку"), this);
    bbExitSetup_->setObjectName("bbExitSetup");
    bbExitSetup_->setAutoDefault(false);
    row->addWidget(bbExitSetup_);
    connect(bbExitSetup_, &QPushButton::clicked, this, [this] {
      aborted_ = true;
      done(QDialog::Rejected);
    });
  }
  return row;
}

PageResult SetupPage::run() {
  // Any other end (closed, aborted) goes back.
  if (exec() != static_cast<int>(PageResult::Next)) return PageResult::Back;
  keepChoice();
  return PageResult::Next;
}

void SetupPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (btnBack_) btnBack_->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void SetupPage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

}  // namespace klonar::setup::wizard
