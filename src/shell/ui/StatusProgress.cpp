#include "shell/ui/StatusProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <climits>

namespace klonar::shell::ui {
namespace {

// A range beyond an int is scaled down, as the log window's bars do.
void setBar(QProgressBar* bar, std::int64_t position, std::int64_t max) {
  std::int64_t div = 1;
  while (max / div > INT_MAX)
    div *= 1024;
  bar->setMaximum(static_cast<int>(max / div));
  bar->setValue(static_cast<int>(std::min(position, max) / div));
}

QString q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

StatusProgress::StatusProgress(QWidget* parent) : QWidget(parent) {
  setObjectName("paProgress");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  partTitle_ = new QLabel(this);
  part_ = new QProgressBar(this);
  part_->setObjectName("gaStatusPart");
  wholeTitle_ = new QLabel(this);
  whole_ = new QProgressBar(this);
  whole_->setObjectName("gaStatusWhole");
  whole_->setFormat(QStringLiteral("%v из %m"));
  for (QProgressBar* b : {part_, whole_}) {
    b->setRange(0, 100);
    b->setValue(0);
    b->setFixedWidth(140);
    b->setMaximumHeight(16);
  }
  layout->addWidget(partTitle_);
  layout->addWidget(part_);
  layout->addSpacing(8);
  layout->addWidget(wholeTitle_);
  layout->addWidget(whole_);
  setTitles("", "");
  hide();
}

void StatusProgress::setTitles(std::string_view part, std::string_view whole) {
  QString p = part.empty() ? QStringLiteral("Копирование файла") : q(part);
  QString w = whole.empty() ? QStringLiteral("Все процессы") : q(whole);
  partTitle_->setText(p);
  wholeTitle_->setText(w);
  part_->setAccessibleName(p);
  whole_->setAccessibleName(w);
}

void StatusProgress::setPart(std::int64_t position, std::int64_t max) {
  setBar(part_, position, max);
}

void StatusProgress::setWholeMax(std::int64_t max) {
  setBar(whole_, whole_->value(), max);
}

void StatusProgress::stepWhole() {
  whole_->setValue(whole_->value() + 1);
}

void StatusProgress::resetWhole() {
  whole_->setValue(0);
}

}  // namespace klonar::shell::ui
