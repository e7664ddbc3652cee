#include "framework/Log.h"

namespace klonar::framework {

void logError(Log& log, std::string_view line) {
  int saved = log.style();
  log.setStyle(saved | kBold | kItalic);
  log.append(line);
  log.setStyle(saved);
}

void logBold(Log& log, std::string_view line) {
  log.setStyle(log.style() | kBold);
  log.append(line);
}

}  // namespace klonar::framework
