#include "TerminalFilter.h"

#include <unistd.h>

#include <iostream>

#include "base/Text.h"

namespace klonar::cli {
namespace {

// Pending text is passed on at a line end or once it grows past this.
constexpr size_t kChunk = 4096;

bool isStandardTerminal(const std::ostream& s) {
  if (&s == &std::cout) return isatty(1) == 1;
  if (&s == &std::cerr || &s == &std::clog) return isatty(2) == 1;
  return false;
}

}  // namespace

std::unique_ptr<TerminalFilter> TerminalFilter::install(std::ostream& stream, int fd) {
  if (isatty(fd) != 1) return nullptr;
  return std::make_unique<TerminalFilter>(stream, stream.rdbuf());
}

std::string TerminalFilter::shown(const std::ostream& stream, std::string_view text) {
  if (dynamic_cast<const TerminalFilter*>(stream.rdbuf()) || !isStandardTerminal(stream))
    return std::string(text);
  return text::escapeControls(text);
}

TerminalFilter::TerminalFilter(std::ostream& stream, std::streambuf* target)
    : stream_(stream), target_(target) {
  stream_.rdbuf(this);
}

TerminalFilter::~TerminalFilter() {
  pass();
  if (!pending_.empty())
    target_->sputn(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  target_->pubsync();
  stream_.rdbuf(target_);
}

void TerminalFilter::pass() {
  // A UTF-8 lead byte at the end may start a control character that the next write ends.
  size_t keep = !pending_.empty() && static_cast<unsigned char>(pending_.back()) == 0xC2 ? 1 : 0;
  std::string shown =
      text::escapeControls(std::string_view(pending_).substr(0, pending_.size() - keep));
  target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
  pending_.erase(0, pending_.size() - keep);
}

TerminalFilter::int_type TerminalFilter::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize TerminalFilter::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<size_t>(n));
  if (pending_.size() >= kChunk ||
      std::string_view(s, static_cast<size_t>(n)).find('\n') != std::string_view::npos)
    pass();
  return n;
}

int TerminalFilter::sync() {
  pass();
  return target_->pubsync();
}

}  // namespace klonar::cli
