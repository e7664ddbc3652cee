#include "framework/ui/TfmTips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/Text.h"
#include "framework/ui/QtText.h"
#include "platform/FileSystem.h"

namespace klonar::framework::ui {

std::vector<std::string> TfmTips::readTips(const platform::FileSystem& fs,
                                           const std::string& path) {
  std::vector<std::string> tips;
  auto bytes = fs.readFile(path);
  if (!bytes) return tips;
  for (const std::string& line : text::splitLines(text::fromCp1251(*bytes)))
    if (!text::isBlank(line)) tips.push_back(text::trim(line));
  return tips;
}

TfmTips::TfmTips(const platform::FileSystem& fs, const std::string& path, QWidget* parent)
    : QDialog(parent), tips_(readTips(fs, path)) {
  setObjectName("fmTips");
  setWindowTitle(QApplication::applicationName().isEmpty() ? QString("Советы дня")
                                                           : QApplication::applicationName());
  resize(440, 220);
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  picture->setAlignment(Qt::AlignTop);
  auto* title = new QLabel("<b>Знаете ли вы, что...</b>", this);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* body = new QVBoxLayout;
  body->addWidget(title);
  body->addWidget(text_, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addLayout(body, 1);
  auto* nextButton = new QPushButton("Следующий совет", this);
  auto* close = new QPushButton("Закрыть", this);
  close->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(nextButton);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  connect(nextButton, &QPushButton::clicked, this, &TfmTips::next);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  nextButton->setEnabled(tips_.size() > 1);
  showTip();
}

QString TfmTips::tip() const {
  return text_->text();
}

void TfmTips::next() {
  if (tips_.empty()) return;
  current_ = (current_ + 1) % static_cast<int>(tips_.size());
  showTip();
}

void TfmTips::showTip() {
  text_->setText(tips_.empty() ? QString("Советов нет") : qs(tips_[current_]));
}

}  // namespace klonar::framework::ui
