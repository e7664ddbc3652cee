#pragma once

#include <string>

namespace klonar::generation {

class RunServices;

// One line of a table's copy as the log is to show it. A numbered line takes the next
// number of its counter when it is written (the counter grows by one then), so that lines
// made ahead of time, by a copy running beside others, are numbered in the order the log
// shows them.
struct CopyLine {
  enum class Style { Plain, Error };
  enum class Number { None, Error, Warning };

  Style style = Style::Plain;
  Number number = Number::None;
  std::string head;  // the whole text of an unnumbered line
  std::string tail;  // what follows the number

  static CopyLine plain(std::string text) {
    return {Style::Plain, Number::None, std::move(text), {}};
  }
  static CopyLine error(std::string text) {
    return {Style::Error, Number::None, std::move(text), {}};
  }

  // Appends the line to the run's log (an error line in bold italic), counting it first.
  void writeTo(RunServices& services) const;
};

}  // namespace klonar::generation
