#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace klonar::framework {

// Text style flags of log lines; kFixed sets them in a fixed-width font (reports whose
// columns line up).
enum LogStyle : int { kPlain = 0, kBold = 1, kItalic = 2, kFixed = 4 };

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

  // A command of a window begins to use the log: the style is plain again (the bold of the
  // last command's counters does not carry into it) and the bars are hidden with their
  // default titles. The designer's log window also comes forward at the command's first
  // line. endCommand: the command has ended, however it ended.
  virtual void beginCommand() { setStyle(kPlain); }
  virtual void endCommand() {}

  // The one-line status label under the text ("lbCopyProcess").
  virtual void setLabel(std::string_view text) {}
  // The two progress bars: "Все процессы" (overall) and "Копирование файла" (per file).
  virtual void showBars() {}
  virtual void hideBars() {}
  virtual void setOverallMax(std::int64_t max) {}
  virtual void stepOverall() {}
  virtual void resetOverall() {}
  // A max of 0 shows the part bar busy, without an end.
  virtual void setFileProgress(std::int64_t position, std::int64_t max) {}
  // The titles over the part and the whole bar (defaults "Копирование файла" and "Все
  // процессы", which beginCommand puts back).
  virtual void setBarTitles(std::string_view part, std::string_view whole) {}
};

// Appends a line in bold italic and puts the previous style back.
void logError(Log& log, std::string_view line);
// Adds bold to the current style and appends the line; the style stays bold.
void logBold(Log& log, std::string_view line);

}  // namespace klonar::framework
