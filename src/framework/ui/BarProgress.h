#pragma once

#include <cstdint>
#include <string_view>

#include "framework/Progress.h"

class QProgressBar;

namespace klonar::framework::ui {

// A dialog's progress bar and cancel flag as a long run sees them: the bar follows the
// position (held at its end when the run goes past the total it announced) and events are
// processed at every step, so the dialog's own cancel button reaches the run. A bar that
// serves run after run is set back to zero as each one starts (fromZero); one that serves a
// single run stays empty until the run's first step.
class BarProgress : public Progress {
 public:
  BarProgress(QProgressBar& bar, const bool& cancelled, bool fromZero = false)
      : bar_(bar), cancelled_(cancelled), fromZero_(fromZero) {}
  void start(std::int64_t max, std::string_view) override;
  void setPosition(std::int64_t n) override;
  std::int64_t count() const override { return count_; }
  bool cancelled() const override { return cancelled_; }

 private:
  QProgressBar& bar_;
  const bool& cancelled_;
  bool fromZero_;
  std::int64_t count_ = 0;
};

}  // namespace klonar::framework::ui
