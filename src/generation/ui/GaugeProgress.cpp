#include "generation/ui/GaugeProgress.h"

#include <algorithm>
#include <limits>

#include "framework/ui/TfmGaugeForm.h"

namespace klonar::generation::ui {

namespace {
int bounded(std::int64_t n) {
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<int>::max()));
}
}  // namespace

GaugeProgress::GaugeProgress(QWidget* parent) : form_(new framework::ui::TfmGaugeForm(parent)) {}

GaugeProgress::~GaugeProgress() {
  if (form_) form_->close();
}

void GaugeProgress::start(std::int64_t max, std::string_view prompt) {
  count_ = 0;
  if (form_) form_->start(bounded(max), prompt);
}

void GaugeProgress::setPosition(std::int64_t n) {
  count_ = n;
  if (form_) form_->setPosition(bounded(n));
}

std::int64_t GaugeProgress::count() const {
  return count_;
}

bool GaugeProgress::cancelled() const {
  // A form the user closed by its title bar counts as cancelled too.
  return !form_ || form_->cancelled();
}

}  // namespace klonar::generation::ui
