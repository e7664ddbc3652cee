#pragma once

#include <cstdint>
#include <string_view>

namespace klonar::framework {

// The counter progress form of record-by-record copies (TfmGaugeForm): a prompt, one bar
// with the counter "n из max" under it, and a cancel button ("Отмена", Esc; Ctrl+C on the
// command line). The window implements it with the form, the command line with a live
// line on stderr, tests with TextProgress. Destroying the object closes the form.
class Progress {
 public:
  virtual ~Progress() = default;

  // Bar maximum := max, prompt := prompt, count := 0; shows the form without waiting and
  // the counter "0 из max".
  virtual void start(std::int64_t max, std::string_view prompt) = 0;
  // Count := n; the counter shown at once (the form repaints and lets a press of its cancel
  // button through).
  virtual void setPosition(std::int64_t n) = 0;
  // setPosition(count + 1).
  void step() { setPosition(count() + 1); }
  virtual std::int64_t count() const = 0;
  // True once the user asked to cancel; false at creation.
  virtual bool cancelled() const = 0;
};

}  // namespace klonar::framework
