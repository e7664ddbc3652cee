#include "framework/ui/ProgressBars.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <climits>

#include "framework/ui/QtText.h"

namespace klonar::framework::ui {

void setBar(QProgressBar* bar, std::int64_t position, std::int64_t max) {
  std::int64_t div = 1;
  while (max / div > INT_MAX)
    div *= 1024;
  bar->setMaximum(static_cast<int>(max / div));
  bar->setValue(static_cast<int>(std::min(position, max) / div));
}

void titleBars(QLabel* partLabel, QProgressBar* part, std::string_view partTitle,
               QLabel* wholeLabel, QProgressBar* whole, std::string_view wholeTitle) {
  QString p = partTitle.empty() ? QStringLiteral("Копирование файла") : qs(partTitle);
  QString w = wholeTitle.empty() ? QStringLiteral("Все процессы") : qs(wholeTitle);
  partLabel->setText(p);
  wholeLabel->setText(w);
  part->setAccessibleName(p);
  whole->setAccessibleName(w);
}

}  // namespace klonar::framework::ui
