#include "shell/ui/StatusProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "framework/ui/ProgressBars.h"

namespace klonar::shell::ui {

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
  framework::ui::titleBars(partTitle_, part_, part, wholeTitle_, whole_, whole);
}

void StatusProgress::setPart(std::int64_t position, std::int64_t max) {
  framework::ui::setBar(part_, position, max);
}

void StatusProgress::setWholeMax(std::int64_t max) {
  framework::ui::setBar(whole_, whole_->value(), max);
}

void StatusProgress::stepWhole() {
  whole_->setValue(whole_->value() + 1);
}

void StatusProgress::resetWhole() {
  whole_->setValue(0);
}

}  // namespace klonar::shell::ui
