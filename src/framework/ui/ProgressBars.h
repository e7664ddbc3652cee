#pragma once

#include <cstdint>
#include <string_view>

class QLabel;
class QProgressBar;

namespace klonar::framework::ui {

// Sets a bar whose range may exceed an int: position and maximum are scaled down together.
void setBar(QProgressBar* bar, std::int64_t position, std::int64_t max);

// Titles the two bars of a long command, the part (records of the table, bytes of the file)
// and the whole (tables or files): each label's text and its bar's accessible name, the
// defaults "Копирование файла" and "Все процессы" where a title is empty.
void titleBars(QLabel* partLabel, QProgressBar* part, std::string_view partTitle,
               QLabel* wholeLabel, QProgressBar* whole, std::string_view wholeTitle);

}  // namespace klonar::framework::ui
