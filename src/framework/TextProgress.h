#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "framework/Progress.h"

namespace klonar::framework {

class Events;

// The progress form as text: the prompt (its control bytes escaped, as the stream is a
// terminal) and the counter "n из max" on one line of a stream, rewritten in place ("\r") as the
// count grows and ended by a line break when the object goes. Without a stream it only keeps its
// state. Cancelled when cancel() was called or, when given, the events report a cancel request.
class TextProgress : public Progress {
 public:
  // out and events may be null; both must outlive the object.
  explicit TextProgress(std::ostream* out = nullptr, const Events* events = nullptr);
  ~TextProgress() override;
  TextProgress(const TextProgress&) = delete;
  TextProgress& operator=(const TextProgress&) = delete;

  void start(std::int64_t max, std::string_view prompt) override;
  void setPosition(std::int64_t n) override;
  std::int64_t count() const override { return count_; }
  bool cancelled() const override;

  void cancel() { cancelled_ = true; }
  std::int64_t max() const { return max_; }
  const std::string& prompt() const { return prompt_; }
  // The counter label: count + " из " + max.
  std::string counterText() const;

 private:
  void show();
  std::ostream* out_;
  const Events* events_;
  std::int64_t max_ = 0;
  std::int64_t count_ = 0;
  std::int64_t shownAt_ = -1;
  std::string prompt_;
  bool started_ = false;
  bool cancelled_ = false;
};

}  // namespace klonar::framework
