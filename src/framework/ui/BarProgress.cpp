#include "framework/ui/BarProgress.h"

#include <QApplication>
#include <QProgressBar>
#include <algorithm>

namespace klonar::framework::ui {

void BarProgress::start(std::int64_t max, std::string_view) {
  bar_.setRange(0, static_cast<int>(max));
  if (fromZero_) bar_.setValue(0);
}

void BarProgress::setPosition(std::int64_t n) {
  count_ = n;
  bar_.setValue(static_cast<int>(std::min<std::int64_t>(n, bar_.maximum())));
  QApplication::processEvents();
}

}  // namespace klonar::framework::ui
