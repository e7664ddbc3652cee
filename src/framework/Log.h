#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace klonar::framework {

// Text style flags of log lines.
enum LogStyle : int { kPlain = 0, kBold = 1, kItalic = 2 };

// Where long operations report: the log window in the programs, stdout in the command
// line, a TextLog in tests. Lines carry the style set last; a carriage return inside a
// line starts a new line.
class Log {
 public:
  virtual ~Log() = default;

  virtual void append(std::string_view line) = 0;
  virtual void clear() = 0;
  // Makes what was appended visible now (the window repaints).
  virtual void refresh() {}
  // Style of the lines appended from now on.
  virtual void setStyle(int style) = 0;
  virtual int style() const = 0;

  // The one-line status label under the text ("lbCopyProcess").
  virtual void setLabel(std::string_view text) {}
  // The two progress bars: "Все процессы" (overall) and "Копирование файла" (per file).
  virtual void showBars() {}
  virtual void hideBars() {}
  virtual void setOverallMax(std::int64_t max) {}
  virtual void stepOverall() {}
  virtual void resetOverall() {}
  virtual void setFileProgress(std::int64_t position, std::int64_t max) {}
};

// Appends a line in bold italic and puts the previous style back.
void logError(Log& log, std::string_view line);
// Adds bold to the current style and appends the line; the style stays bold.
void logBold(Log& log, std::string_view line);

}  // namespace klonar::framework
