#include "generation/ui/CommandRunner.h"

#include "framework/Log.h"
#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"

namespace klonar::generation::ui {

namespace {
bool busy = false;
}

bool CommandRunner::running() {
  return busy;
}

bool CommandRunner::run(const std::vector<QWidget*>& disable, const std::function<void()>& command,
                        framework::Log* log) {
  if (busy) return false;
  busy = true;
  if (log) log->beginCommand();
  std::vector<QPointer<QWidget>> disabled;
  for (QWidget* w : disable) {
    if (!w || !w->isEnabled()) continue;
    w->setEnabled(false);
    disabled.emplace_back(w);
  }
  bool done = framework::ui::guarded(framework::ui::uiPrompter(), command);
  for (const QPointer<QWidget>& w : disabled)
    if (w) w->setEnabled(true);
  if (log) log->endCommand();
  busy = false;
  return done;
}

}  // namespace klonar::generation::ui
