#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace klonar::cli {

// A stream buffer in front of a terminal: what passes it is shown through
// text::escapeControls, a line at a time (and at each flush), so control bytes from a
// script or a database cannot steer the terminal. Files and pipes get the bytes as they
// are; only a terminal gets the filter.
class TerminalFilter : public std::streambuf {
 public:
  // While the returned object lives the stream writes through a filter, when the file
  // descriptor is a terminal; else nothing is installed (null). The stream must outlive it.
  static std::unique_ptr<TerminalFilter> install(std::ostream& stream, int fd);
  // The text as it may go to the stream: escaped when the stream is the standard output or
  // error stream of a terminal.
  static std::string shown(const std::ostream& stream, std::string_view text);

  TerminalFilter(std::ostream& stream, std::streambuf* target);
  ~TerminalFilter() override;
  TerminalFilter(const TerminalFilter&) = delete;
  TerminalFilter& operator=(const TerminalFilter&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void pass();
  std::ostream& stream_;
  std::streambuf* target_;
  std::string pending_;
};

}  // namespace klonar::cli
