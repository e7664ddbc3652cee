#include "shell/ui/DesignerLog.h"

#include <QMainWindow>
#include <QStatusBar>

#include "shell/ui/StatusProgress.h"

#include "framework/ui/TfmLog.h"

namespace klonar::shell::ui {

using framework::ui::TfmLog;

DesignerLog::DesignerLog(QMdiArea* frame) : frame_(frame) {
  auto* main = frame ? qobject_cast<QMainWindow*>(frame->window()) : nullptr;
  if (!main) return;
  status_ = new StatusProgress(main->statusBar());
  main->statusBar()->addPermanentWidget(status_);
}

framework::Log& DesignerLog::window() {
  TfmLog* log = TfmLog::current();
  if (log && !forward_) return *log;
  forward_ = false;
  bool fresh = !log;
  log = &TfmLog::comeForward(frame_);
  if (fresh) log->setStyle(style_);
  return *log;
}

void DesignerLog::beginCommand() {
  style_ = framework::kPlain;
  forward_ = true;
  if (TfmLog* log = TfmLog::current()) log->beginCommand();
  if (status_) {
    status_->setTitles("", "");
    status_->hide();
  }
}

void DesignerLog::endCommand() {
  forward_ = false;
  if (status_) status_->hide();
}

void DesignerLog::append(std::string_view line) {
  window().append(line);
}
void DesignerLog::clear() {
  window().clear();
}
void DesignerLog::refresh() {
  window().refresh();
  if (status_ && status_->isVisible()) status_->repaint();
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
  if (status_) status_->show();
}
void DesignerLog::hideBars() {
  window().hideBars();
  if (status_) status_->hide();
}
void DesignerLog::setOverallMax(std::int64_t max) {
  window().setOverallMax(max);
  if (status_) status_->setWholeMax(max);
}
void DesignerLog::stepOverall() {
  window().stepOverall();
  if (status_) status_->stepWhole();
}
void DesignerLog::resetOverall() {
  window().resetOverall();
  if (status_) status_->resetWhole();
}
void DesignerLog::setFileProgress(std::int64_t position, std::int64_t max) {
  window().setFileProgress(position, max);
  if (status_) status_->setPart(position, max);
}
void DesignerLog::setBarTitles(std::string_view part, std::string_view whole) {
  window().setBarTitles(part, whole);
  if (status_) status_->setTitles(part, whole);
}

}  // namespace klonar::shell::ui
