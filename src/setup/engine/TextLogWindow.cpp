#include "setup/engine/TextLogWindow.h"

namespace klonar::setup {

void TextLogWindow::append(std::string_view line) {
  size_t before = log_.lines().size();
  log_.append(line);
  if (onLine)
    for (size_t i = before; i < log_.lines().size(); ++i)
      onLine(log_.lines()[i].text);
}

}  // namespace klonar::setup
