#include "setup/wizard/TfmSetup_Hello.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Text.h"
#include "install_common/InstallTags.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup::wizard {

std::string TfmSetup_Hello::promptText(const install::ScriptGeneralInfo& product) {
  return product.AppName + "\r" +
         install::chooseText(!text::isBlank(product.AppVersion), "версия " + product.AppVersion,
                             "");
}

TfmSetup_Hello::TfmSetup_Hello(SetupEngine& engine, QWidget* parent)
    : SetupPage(QStringLiteral("Начало установки программы"), parent) {
  setFixedSize(446, 249);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  rlPrompt_ = new QLabel(this);
  rlPrompt_->setObjectName("rlPrompt");
  QFont big(QStringLiteral("Times New Roman"));
  big.setPixelSize(24);
  big.setBold(true);
  rlPrompt_->setFont(big);
  rlPrompt_->setWordWrap(true);
  rlPrompt_->setText(
      QString::fromStdString(text::replaceAll(promptText(engine.product()), "\r", "\n")));
  layout->addWidget(rlPrompt_);
  layout->addStretch();
  lbCopyright_ = new QLabel(QString::fromStdString(engine.product().AppCopyright), this);
  lbCopyright_->setObjectName("lbCopyright");
  QFont bold = lbCopyright_->font();
  bold.setBold(true);
  lbCopyright_->setFont(bold);
  layout->addWidget(lbCopyright_);
  layout->addLayout(makeButtons(WithAbort));
  btnNext()->setToolTip(QStringLiteral("Для продолжения \nустановки\nнажмите далее"));
}

}  // namespace klonar::setup::wizard
