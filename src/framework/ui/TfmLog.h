#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Log.h"
#include "framework/ui/TMDIChild.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QToolButton;
class QFrame;

namespace klonar::framework {
class Prompter;
}

namespace klonar::framework::ui {

// The log window "Процесс": a tool panel with "Сохранить", the read-only text area, the
// status label lbCopyProcess, the progress panel paGauge with the bars gaCopyFile
// ("Копирование файла") and gaFull ("Все процессы"), hidden at start, and the continue
// panel paButtonModal with the default button "Далее >", hidden at start.
//
// At most one window is the current one: every new window becomes current() and the
// reference is cleared when that window goes. Closing frees the window, so the next
// opener creates a fresh, empty one. It is a document window: in the designer it lives in
// the main frame (openInFrame, comeForward), in the setup program it stands alone. As a
// framework::Log it takes lines (a CR or LF inside a text starts a new line; an empty text
// gives an empty line) in the style set last, each line a paragraph of its own; lines are
// not wrapped (a horizontal scroll bar shows what is wider than the window).
class TfmLog : public TMDIChild, public framework::Log {
  Q_OBJECT

 public:
  enum NotChildWinTag { NotChildWin };

  // A stand-alone top-level window (the setup program's, owned by its engine, shown by
  // the caller).
  explicit TfmLog(NotChildWinTag);
  // A window with a parent widget, or a document window when made through
  // TMDIChild::Create (the designer's, see openInFrame).
  explicit TfmLog(QWidget* parent = nullptr);
  ~TfmLog() override;

  // The window the global reference points to; nullptr when there is none.
  static TfmLog* current();
  // The current window, or a new stand-alone one that becomes current.
  static TfmLog& openStandAlone();
  // The designer's: the current window brought to the front, or a new document window of
  // the frame made through the document-window constructor, which becomes current.
  static TfmLog& openInFrame(QMdiArea* frame);
  // The designer's, when a command writes to it: the current window (or a new document
  // window) shown above the other document windows, un-minimised and at a useful size (at
  // least a third of the frame's area, fitted inside it), while the window the user works
  // in stays the active one with the focus. That window comes back over the log as soon as
  // the user clicks into it.
  static TfmLog& comeForward(QMdiArea* frame);
  // The size and place a log window takes when it is smaller than a third of the frame's
  // area: the lower right of the frame, 3/5 of its width and height.
  static QRect usefulGeometry(const QRect& area);

  // framework::Log
  void beginCommand() override;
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

  // The lines of the text area, in order.
  const std::vector<std::string>& lines() const { return lines_; }

  // Shows the window modally until "Далее >" (returns 1) or closing (returns 2). Only
  // the caller makes paButtonModal visible. The window may be freed when this returns
  // after a close; hold it in a QPointer.
  int showModal();
  // While false, closing the window by its title bar is refused (a run still writes to
  // it). True at creation.
  void setClosable(bool closable) { closable_ = closable; }

  // Dialogs and boxes of "Сохранить" go through this prompter when set (tests), else
  // through Qt's dialogs. The prompter must outlive the window.
  void setPrompter(framework::Prompter* prompter) { prompter_ = prompter; }
  // "Сохранить": the save dialog, then saveLines; a failure shows an error box and the
  // log stays.
  void save();

  // Writes lines as plain Windows-1251 text with CR LF (whatever the filter), at a native
  // path; a name without extension gets the extension of the filter (1 LOG, 2 TXT,
  // 3 RTF). Returns the path written. Throws Error (kind FileError) when it cannot write.
  static std::string saveLines(const std::vector<std::string>& lines, const std::string& path,
                               int filterIndex);
  // The save dialog's filter in the "Name|mask|..." form and its initial file name.
  static const char* saveFilter();
  static const char* saveFileName();

  QTextEdit* reLog() const { return reLog_; }
  QToolButton* sbSave() const { return sbSave_; }
  QLabel* lbCopyProcess() const { return lbCopyProcess_; }
  QFrame* paGauge() const { return paGauge_; }
  QProgressBar* gaCopyFile() const { return gaCopyFile_; }
  QProgressBar* gaFull() const { return gaFull_; }
  QLabel* lbCopyFile() const { return lbCopyFile_; }
  QLabel* lbFull() const { return lbFull_; }
  QFrame* paButtonModal() const { return paButtonModal_; }
  QPushButton* bbNext() const { return bbNext_; }

 signals:
  void finished(int result);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void addLine(const std::string& line);

  QTextEdit* reLog_ = nullptr;
  QToolButton* sbSave_ = nullptr;
  QLabel* lbCopyProcess_ = nullptr;
  QFrame* paGauge_ = nullptr;
  QProgressBar* gaCopyFile_ = nullptr;
  QProgressBar* gaFull_ = nullptr;
  QLabel* lbCopyFile_ = nullptr;
  QLabel* lbFull_ = nullptr;
  QFrame* paButtonModal_ = nullptr;
  QPushButton* bbNext_ = nullptr;
  std::vector<std::string> lines_;
  int style_ = framework::kPlain;
  bool closable_ = true;
  int modalResult_ = 0;
  framework::Prompter* prompter_ = nullptr;
};

}  // namespace klonar::framework::ui
