#include "setup/wizard/TfmIniFiles_List.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace klonar::setup::wizard {

TfmIniFiles_List::TfmIniFiles_List(const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Файл установки"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  resize(300, 240);
  auto* layout = new QVBoxLayout(this);
  flbFiles_ = new QListWidget(this);
  flbFiles_->setObjectName("flbFiles");
  for (const std::string& name : names)
    flbFiles_->addItem(QString::fromStdString(name));
  if (flbFiles_->count() > 0) flbFiles_->setCurrentRow(0);
  layout->addWidget(flbFiles_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnSelect_ = new QPushButton(QStringLiteral("Выбрать"), this);
  btnSelect_->setObjectName("btnSelect");
  btnSelect_->setDefault(true);
  btnCancel_ = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel_->setObjectName("btnCancel");
  buttons->addWidget(btnSelect_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);
  connect(btnSelect_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(flbFiles_, &QListWidget::itemDoubleClicked, this, [this] { flbFilesDblClick(); });
}

void TfmIniFiles_List::flbFilesDblClick() {
  btnSelect_->click();
}

std::optional<std::string> TfmIniFiles_List::choose() {
  if (exec() != QDialog::Accepted || !flbFiles_->currentItem()) return std::nullopt;
  return flbFiles_->currentItem()->text().toStdString();
}

}  // namespace klonar::setup::wizard
