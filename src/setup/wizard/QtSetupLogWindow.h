#pragma once

#include <QPointer>

#include "framework/ui/TfmLog.h"
#include "setup/engine/SetupLogWindow.h"

namespace klonar::setup::wizard {

// The copy run's log window: a stand-alone TfmLog in the middle of the screen, where the
// wizard's pages are. While files are copied it refuses to be closed; once the continue panel
// shows, closing it ends the modal showing. The lines stay readable after the window is gone.
class QtSetupLogWindow : public SetupLogWindow {
 public:
  QtSetupLogWindow();
  ~QtSetupLogWindow() override;

  void append(std::string_view line) override;
  void clear() override;
  void refresh() override;
  void setStyle(int style) override;
  int style() const override;
  void setLabel(std::string_view text) override;
  void showBars() override;
  void hideBars() override;
  void setOverallMax(std::int64_t max) override;
  void stepOverall() override;
  void resetOverall() override;
  void setFileProgress(std::int64_t position, std::int64_t max) override;

  void showWithoutWaiting() override;
  void hideWindow() override;
  void showContinuePanel() override;
  void showModal() override;
  std::vector<std::string> lines() const override;

  framework::ui::TfmLog* window() const { return window_; }

 private:
  void centre();
  QPointer<framework::ui::TfmLog> window_;
  std::vector<std::string> lastLines_;
};

}  // namespace klonar::setup::wizard
