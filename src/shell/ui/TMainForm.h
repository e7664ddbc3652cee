#pragma once

#include <QDialog>
#include <QMainWindow>
#include <cstdint>
#include <functional>

#include "base/DateTime.h"
#include "shell/WorkingPeriod.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;

namespace klonar::framework {
class Prompter;
}

namespace klonar::shell::ui {

// The main window base: an MDI frame whose workspace hosts the document windows, a status
// bar of four panels (the hint panel paHelp, the child-window buttons paChildButtons, the
// working period paDatePeriod of 120 pixels or as wide as its text in the status bar's
// font, and a clock of 60 pixels, hint "Часы"), and two
// timers: rteBoot fires once at the first tick of the message loop (onBoot), rteStat every
// 500 ms (statusTick). The caption buttons of a maximised document window are the frame's
// own: the workspace puts them at the right of the menu bar while the window is maximised.
//
// Closing asks "Выйти из программы ?" (title "Выход", Yes/No); only Yes goes on: the
// descendant saves its settings (saving()), every document window is closed from the last
// created to the first, then the descendant finishes (closed()). A document window that
// stays open (its edit in progress refused) keeps the program running.
class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  struct Options {
    // Today's date; the working period and the program's current date start from it.
    std::function<DateTime()> today = [] { return DateTime::today(); };
  };

  // The prompter must outlive the window.
  TMainForm(framework::Prompter& prompter, Options options, QWidget* parent = nullptr);
  ~TMainForm() override;

  QMdiArea* workspace() const { return mdiArea_; }
  QLabel* paHelp() const { return paHelp_; }
  QWidget* paChildButtons() const { return paChildButtons_; }
  QLabel* paDatePeriod() const { return paDatePeriod_; }
  QLabel* paClock() const { return paClock_; }
  // The caption buttons at the right of the menu bar (null while no document window is
  // maximised).
  QWidget* captionButtons() const;

  const WorkingPeriod& period() const { return period_; }
  void setPeriod(const WorkingPeriod& p);
  DateTime today() const { return options_.today().datePart(); }

  // The rteStat tick: the period text, the clock, and the child-window buttons shown only
  // while the active document window is maximised.
  void statusTick();
  // Runs once, at the first timer tick after the message loop starts.
  std::function<void()> onBoot;

  // The workspace colour in the platform's encoding; a Ctrl+click on the empty workspace
  // moves it to the next colour of the cycle (and calls onWorkspaceColor).
  void setWorkspaceColor(std::uint32_t color);
  std::uint32_t workspaceColor() const { return color_; }
  std::function<void(std::uint32_t)> onWorkspaceColor;
  void ctrlClickWorkspace();

  // The working-period dialog (click on paDatePeriod) and the clock dialog (click on the
  // clock). Tests replace how a dialog is shown; by default it runs modally.
  void choosePeriod();
  void chooseDate();
  std::function<int(QDialog&)> execDialog = [](QDialog& d) { return d.exec(); };

  // The active document window's sub-window, or null.
  QMdiSubWindow* activeChild() const;
  // Sizes the window to most of its screen's work area (nine tenths each way), centred: the
  // size a maximised window returns to.
  void fitToScreen();

 protected:
  virtual void saving() {}
  virtual void closed() {}
  framework::Prompter& prompter() { return prompter_; }

  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildStatusBar();
  void setChildButtonsVisible(bool visible);

  framework::Prompter& prompter_;
  Options options_;
  QMdiArea* mdiArea_ = nullptr;
  QLabel* paHelp_ = nullptr;
  QWidget* paChildButtons_ = nullptr;
  QLabel* paDatePeriod_ = nullptr;
  QLabel* paClock_ = nullptr;
  QTimer* rteStat_ = nullptr;
  WorkingPeriod period_;
  std::uint32_t color_ = 0x00313131;
  bool buttonsShown_ = false;
};

}  // namespace klonar::shell::ui
