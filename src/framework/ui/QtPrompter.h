#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "framework/Events.h"
#include "framework/Prompter.h"

namespace klonar::framework::ui {

// The windows' prompter: Qt message boxes and file dialogs over the active window (or the
// parent given). Dialog texts keep their "\r" line breaks as line breaks.
class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  void errorBox(std::string_view text) override;
  void message(std::string_view text, std::string_view title, Icon icon) override;
  Answer askYesNo(std::string_view text, std::string_view title, Icon icon) override;
  Answer askYesNoCancel(std::string_view text, std::string_view title, Icon icon) override;
  std::optional<ChosenFile> chooseOpenFile(const FileChoice& choice) override;
  std::optional<ChosenFile> chooseSaveFile(const FileChoice& choice) override;
  std::optional<std::string> chooseFolder(std::string_view initial,
                                          std::string_view title) override;

 private:
  QWidget* parent() const;
  QPointer<QWidget> parent_;
};

// Events of the windows: pending Qt events are processed; never cancelled by itself.
// The interface's events; a stop requested by a signal (see platform::StopSignals) is
// the cancel request.
class QtEvents : public Events {
 public:
  void processEvents() override;
  bool cancelled() const override;

 private:
  static constexpr qint64 kServeEveryMs = 10;
  QElapsedTimer served_;  // since the events were last processed
};

}  // namespace klonar::framework::ui
