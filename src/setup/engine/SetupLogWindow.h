#pragma once

#include <string>
#include <vector>

#include "framework/Log.h"

namespace klonar::setup {

// The stand-alone log window of the copy run, as the engine drives it. As a
// framework::Log: lines, the progress panel paGauge (showBars/hideBars), the overall bar
// gaFull (setOverallMax, resetOverall, stepOverall) and the per-file bar gaCopyFile
// (setFileProgress). The window may be closed by the user; the run still finds it.
class SetupLogWindow : public framework::Log {
 public:
  // Shows the window without waiting.
  virtual void showWithoutWaiting() = 0;
  virtual void hideWindow() = 0;
  // Makes the continue panel paButtonModal ("Далее >") visible.
  virtual void showContinuePanel() = 0;
  // Shows the window modally until "Далее >" or closing.
  virtual void showModal() = 0;
  // Every line of the window, in order.
  virtual std::vector<std::string> lines() const = 0;
};

}  // namespace klonar::setup
