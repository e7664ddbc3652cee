#include "shell/ui/DesignerLog.h"

#include "framework/ui/TfmLog.h"

namespace klonar::shell::ui {

using framework::ui::TfmLog;

framework::Log& DesignerLog::window() {
  if (TfmLog* log = TfmLog::current()) return *log;
  TfmLog& log = TfmLog::openInFrame(frame_);
  log.setStyle(style_);
  return log;
}

void DesignerLog::append(std::string_view line) {
  window().append(line);
}
void DesignerLog::clear() {
  window().clear();
}
void DesignerLog::refresh() {
  window().refresh();
}
void DesignerLog::setStyle(int style) {
  style_ = style;
  window().setStyle(style);
}
void DesignerLog::setLabel(std::string_view text) {
  window().setLabel(text);
}
void DesignerLog::showBars() {
  window().showBars();
}
void DesignerLog::hideBars() {
  window().hideBars();
}
void DesignerLog::setOverallMax(std::int64_t max) {
  window().setOverallMax(max);
}
void DesignerLog::stepOverall() {
  window().stepOverall();
}
void DesignerLog::resetOverall() {
  window().resetOverall();
}
void DesignerLog::setFileProgress(std::int64_t position, std::int64_t max) {
  window().setFileProgress(position, max);
}

}  // namespace klonar::shell::ui
