#pragma once

#include <QMdiArea>
#include <QPointer>

#include "framework/Log.h"

namespace klonar::shell::ui {

// The designer's log for the long operations: every call goes to the one log window
// "Процесс", a document window of the main frame opened on first need (and opened anew
// after the user closed it).
class DesignerLog : public framework::Log {
 public:
  explicit DesignerLog(QMdiArea* frame) : frame_(frame) {}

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

  // The log window, opened when there is none.
  framework::Log& window();

 private:
  QPointer<QMdiArea> frame_;
  int style_ = framework::kPlain;
};

}  // namespace klonar::shell::ui
