#include "setup/wizard/TfmViewCopyDatas.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "setup/engine/SetupEngine.h"

namespace klonar::setup::wizard {

TfmViewCopyDatas::TfmViewCopyDatas(SetupEngine& engine, QWidget* parent)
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
  // The count "Всего N файлов." (the last line) stands below the list, where it shows however
  // long the list is; the empty line before it is the list's end.
  std::vector<std::string> summary = engine.summaryLines();
  QStringList lines;
  for (size_t i = 0; i + 2 < summary.size(); ++i)
    lines << QString::fromStdString(summary[i]);
  text_->setPlainText(lines.join('\n'));
  layout->addWidget(text_, 1);
  lbTotal_ = new QLabel(QString::fromStdString(summary.back()), this);
  lbTotal_->setObjectName("lbTotal");
  layout->addWidget(lbTotal_);
  layout->addLayout(makeButtons(WithBack | WithAbort));
}

}  // namespace klonar::setup::wizard
