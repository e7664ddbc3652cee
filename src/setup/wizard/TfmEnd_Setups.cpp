#include "setup/wizard/TfmEnd_Setups.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace klonar::setup::wizard {

TfmEnd_Setups::TfmEnd_Setups(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Завершение установки"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  setFixedSize(218, 76);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(0);
  auto* radios = layout;
  rbRestart_ = new QRadioButton(QStringLiteral("Перезагрузиться"), this);
  rbRestart_->setObjectName("rbRestart");
  rbLater_ = new QRadioButton(QStringLiteral("Перезагружусь позже"), this);
  rbLater_->setObjectName("rbLater");
  // Nothing a setup installs here needs a restart: "later" is the choice that does nothing.
  rbLater_->setChecked(true);
  radios->addWidget(rbRestart_);
  radios->addWidget(rbLater_);
  btnNext_ = new QPushButton(QStringLiteral("Далее >"), this);
  btnNext_->setObjectName("btnNext");
  btnNext_->setDefault(true);
  layout->addWidget(btnNext_, 0, Qt::AlignRight);
  connect(btnNext_, &QPushButton::clicked, this, [this] { btnNextClick(); });
}

void TfmEnd_Setups::btnNextClick() {
  done(QDialog::Accepted);
}

SetupForms::EndChoice TfmEnd_Setups::run() {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  bool next = exec() == QDialog::Accepted;
  return next && rbRestart_->isChecked() ? SetupForms::EndChoice::RestartNow
                                         : SetupForms::EndChoice::RestartLater;
}

}  // namespace klonar::setup::wizard
