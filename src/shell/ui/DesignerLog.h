#pragma once

#include <QMdiArea>
#include <QPointer>

#include "framework/Log.h"
#include "shell/ui/StatusProgress.h"

namespace klonar::shell::ui {

// The designer's log for the long operations: every call goes to the one log window
// "Процесс", a document window of the main frame opened on first need (and opened anew
// after the user closed it). A command's first call brings the window forward without
// taking the focus from the window the user works in (TfmLog::comeForward); the bars are
// also shown in the main window's status bar while they are shown in the log window.
class DesignerLog : public framework::Log {
 public:
  explicit DesignerLog(QMdiArea* frame);

  void beginCommand() override;
  void endCommand() override;
  void append(std::string_view line) override;
  void clear() override;
  void refresh() override;
  void setStyle(int style) override;
  int style() const override { return style_; }
  void setLabel(std::string_view text) override;
  void showBars() override;
  void hideBars() override;
  void setOverallMax(std::int64_t max) override;
  void stepOverall() override;
  void resetOverall() override;
  void setFileProgress(std::int64_t position, std::int64_t max) override;
  void setBarTitles(std::string_view part, std::string_view whole) override;

  // The log window: opened when there is none, and brought forward when a command has
  // begun since it last was.
  framework::Log& window();
  // The status bar's bars (null when the frame's window has no status bar).
  StatusProgress* statusProgress() const { return status_; }

 private:
  QPointer<QMdiArea> frame_;
  QPointer<StatusProgress> status_;
  int style_ = framework::kPlain;
  bool forward_ = false;  // a command has begun: its first call brings the window forward
};

}  // namespace klonar::shell::ui
