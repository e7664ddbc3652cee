#pragma once

#include <iosfwd>

#include "framework/Log.h"

namespace klonar::cli {

// The command line's log: every line goes to out the moment it is appended (a carriage
// return inside a line starts a new one); the progress label is a live line on err when
// err is a terminal (its control bytes escaped), and nothing otherwise. Styles and bars
// are not shown.
class CliLog : public framework::Log {
 public:
  CliLog(std::ostream& out, std::ostream& err, bool labelIsLive);
  ~CliLog() override;

  void append(std::string_view line) override;
  void clear() override {}
  void refresh() override;
  void setStyle(int style) override { style_ = style; }
  int style() const override { return style_; }
  void setLabel(std::string_view text) override;

  // True when file descriptor 2 is a terminal.
  static bool stderrIsTerminal();
  // Whether an error line (bold italic) has been appended.
  bool hadErrorLine() const { return hadErrorLine_; }

 private:
  void eraseLabel();
  std::ostream& out_;
  std::ostream& err_;
  bool live_;
  bool labelShown_ = false;
  bool hadErrorLine_ = false;
  int style_ = framework::kPlain;
};

}  // namespace klonar::cli
