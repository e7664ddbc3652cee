#include "CliLog.h"

#include <unistd.h>

#include <ostream>

#include "base/Text.h"

namespace klonar::cli {

CliLog::CliLog(std::ostream& out, std::ostream& err, bool labelIsLive)
    : out_(out), err_(err), live_(labelIsLive) {}

CliLog::~CliLog() {
  eraseLabel();
}

bool CliLog::stderrIsTerminal() {
  return isatty(2) == 1;
}

void CliLog::eraseLabel() {
  if (!labelShown_) return;
  err_ << "\r\033[K" << std::flush;
  labelShown_ = false;
}

void CliLog::append(std::string_view line) {
  eraseLabel();
  int error = framework::kBold | framework::kItalic;
  if ((style_ & error) == error) hadErrorLine_ = true;
  std::string text;
  text.reserve(line.size() + 1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\r') {
      text += '\n';
      if (i + 1 < line.size() && line[i + 1] == '\n') ++i;
    } else {
      text += line[i];
    }
  }
  out_ << text << '\n' << std::flush;
}

void CliLog::refresh() {
  out_.flush();
}

void CliLog::setLabel(std::string_view text) {
  if (!live_) return;
  err_ << "\r\033[K" << text::escapeControls(text) << std::flush;
  labelShown_ = !text.empty();
}

}  // namespace klonar::cli
