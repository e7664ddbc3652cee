#pragma once

#include <QPointer>

#include "framework/Progress.h"
#include "framework/ui/TfmGaugeForm.h"

class QWidget;

namespace klonar::generation::ui {

// The progress of a record-by-record copy shown in the progress form "Процесс": made on
// creation, started by start(), closed (and freed) when the object goes. A press of
// "Отмена" (or Esc) sets cancelled(); the copy loop sees it when it next processes events.
class GaugeProgress : public framework::Progress {
 public:
  explicit GaugeProgress(QWidget* parent = nullptr);
  ~GaugeProgress() override;

  void start(std::int64_t max, std::string_view prompt) override;
  void setPosition(std::int64_t n) override;
  std::int64_t count() const override;
  bool cancelled() const override;

  framework::ui::TfmGaugeForm* form() const { return form_; }

 private:
  QPointer<framework::ui::TfmGaugeForm> form_;
  std::int64_t count_ = 0;
};

}  // namespace klonar::generation::ui
