#include "framework/TextProgress.h"

#include <ostream>

#include "base/Text.h"
#include "framework/Events.h"

namespace klonar::framework {

TextProgress::TextProgress(std::ostream* out, const Events* events) : out_(out), events_(events) {}

TextProgress::~TextProgress() {
  if (out_ && started_) {
    shownAt_ = -1;
    show();
    *out_ << '\n' << std::flush;
  }
}

void TextProgress::start(std::int64_t max, std::string_view prompt) {
  max_ = max;
  prompt_ = std::string(prompt);
  count_ = 0;
  started_ = true;
  shownAt_ = -1;
  show();
}

void TextProgress::setPosition(std::int64_t n) {
  count_ = n;
  show();
}

bool TextProgress::cancelled() const {
  return cancelled_ || (events_ && events_->cancelled());
}

std::string TextProgress::counterText() const {
  return std::to_string(count_) + " из " + std::to_string(max_);
}

void TextProgress::show() {
  if (!out_ || !started_) return;
  // A terminal line is rewritten about a thousand times over the whole count at most.
  std::int64_t every = max_ > 1000 ? max_ / 1000 : 1;
  if (shownAt_ >= 0 && count_ != max_ && count_ - shownAt_ < every) return;
  shownAt_ = count_;
  *out_ << '\r' << text::escapeControls(prompt_) << ": " << counterText() << std::flush;
}

}  // namespace klonar::framework
