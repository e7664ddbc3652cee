#pragma once

#include <functional>
#include <string>

#include "framework/TextLog.h"
#include "setup/engine/SetupLogWindow.h"

namespace klonar::setup {

// A log window without a screen: keeps the lines (a TextLog) and records how the window
// was shown. The silent mode passes every line on as it is appended; tests read them.
class TextLogWindow : public SetupLogWindow {
 public:
  // Called with every line as it is appended (after a CR or LF split).
  std::function<void(const std::string&)> onLine;

  void append(std::string_view line) override;
  void clear() override { log_.clear(); }
  void refresh() override { log_.refresh(); }
  void setStyle(int style) override { log_.setStyle(style); }
  int style() const override { return log_.style(); }
  void setLabel(std::string_view text) override { log_.setLabel(text); }
  void showBars() override { log_.showBars(); }
  void hideBars() override { log_.hideBars(); }
  void setOverallMax(std::int64_t max) override { log_.setOverallMax(max); }
  void stepOverall() override { log_.stepOverall(); }
  void resetOverall() override { log_.resetOverall(); }
  void setFileProgress(std::int64_t position, std::int64_t max) override {
    log_.setFileProgress(position, max);
  }

  void showWithoutWaiting() override { events_ += "show;"; }
  void hideWindow() override { events_ += "hide;"; }
  void showContinuePanel() override { events_ += "continue;"; }
  void showModal() override { events_ += "modal;"; }
  std::vector<std::string> lines() const override { return log_.texts(); }

  const framework::TextLog& log() const { return log_; }
  // The window operations in order, e.g. "show;hide;continue;modal;".
  const std::string& windowEvents() const { return events_; }

 private:
  framework::TextLog log_;
  std::string events_;
};

}  // namespace klonar::setup
