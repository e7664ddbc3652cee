#include "setup/wizard/QtSetupLogWindow.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

namespace klonar::setup::wizard {

using framework::ui::TfmLog;

QtSetupLogWindow::QtSetupLogWindow() : window_(new TfmLog(TfmLog::NotChildWin)) {}

QtSetupLogWindow::~QtSetupLogWindow() {
  if (window_) delete window_.data();
}

void QtSetupLogWindow::append(std::string_view line) {
  if (window_) window_->append(line);
}

void QtSetupLogWindow::clear() {
  if (window_) window_->clear();
}

void QtSetupLogWindow::refresh() {
  if (window_) window_->refresh();
}

void QtSetupLogWindow::setStyle(int style) {
  if (window_) window_->setStyle(style);
}

int QtSetupLogWindow::style() const {
  return window_ ? window_->style() : framework::kPlain;
}

void QtSetupLogWindow::setLabel(std::string_view text) {
  if (window_) window_->setLabel(text);
}

void QtSetupLogWindow::showBars() {
  if (window_) window_->showBars();
}

void QtSetupLogWindow::hideBars() {
  if (window_) window_->hideBars();
}

void QtSetupLogWindow::setOverallMax(std::int64_t max) {
  if (window_) window_->setOverallMax(max);
}

void QtSetupLogWindow::stepOverall() {
  if (window_) window_->stepOverall();
}

void QtSetupLogWindow::resetOverall() {
  if (window_) window_->resetOverall();
}

void QtSetupLogWindow::setFileProgress(std::int64_t position, std::int64_t max) {
  if (window_) window_->setFileProgress(position, max);
}

void QtSetupLogWindow::centre() {
  // The pages stand in the middle of the screen: so does the window that follows them.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window_->move(screen->availableGeometry().center() -
                  QPoint(window_->width() / 2, window_->height() / 2));
}

void QtSetupLogWindow::showWithoutWaiting() {
  if (!window_) return;
  window_->setClosable(false);
  centre();
  window_->show();
  window_->raise();
  QApplication::processEvents();
}

void QtSetupLogWindow::hideWindow() {
  if (window_) window_->hide();
}

void QtSetupLogWindow::showContinuePanel() {
  if (!window_) return;
  window_->paButtonModal()->show();
  window_->setClosable(true);
}

void QtSetupLogWindow::showModal() {
  if (!window_) return;
  lastLines_ = window_->lines();
  centre();
  window_->showModal();
}

std::vector<std::string> QtSetupLogWindow::lines() const {
  return window_ ? window_->lines() : lastLines_;
}

}  // namespace klonar::setup::wizard
