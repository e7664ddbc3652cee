#include "setup/wizard/TfmViewCopyDatas.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "setup/engine/TInstall_Cli_Class.h"

namespace klonar::setup::wizard {

TfmViewCopyDatas::TfmViewCopyDatas(TInstall_Cli_Class& engine, QWidget* parent)
    : SetupPage(QStringLiteral("Просмотр копируемых данных"), parent) {
  resize(435, 232);
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("meInfo");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette pal = text_->palette();
  pal.setColor(QPalette::Base, QColor(192, 192, 192));
  text_->setPalette(pal);
  QStringList lines;
  for (const std::string& line : engine.SummaryLines())
    lines << QString::fromStdString(line);
  text_->setPlainText(lines.join('\n'));
  layout->addWidget(text_, 1);
  layout->addLayout(makeButtons(WithBack | WithAbort));
}

}  // namespace klonar::setup::wizard
