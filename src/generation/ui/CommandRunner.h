#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace klonar::framework {
class Log;
}

namespace klonar::generation::ui {

// Runs the commands of the generation and table copy windows, which share the two working
// connections. Long commands process events while they run, so the user can press another
// button meanwhile: while a command runs, every other command of either window does
// nothing, and the controls given are disabled so that nothing the command walks is edited
// under it. The command runs guarded (an Abort ends it silently, an Error shows its box).
// The log the command writes to is told when it begins and ends (Log::beginCommand), so
// that the log window comes forward at its first line and starts it in plain text.
class CommandRunner {
 public:
  // True while a command runs.
  static bool running();
  // Runs the command unless one runs already; returns whether it ran to its end. The log,
  // when given, must outlive the call.
  static bool run(const std::vector<QWidget*>& disable, const std::function<void()>& command,
                  framework::Log* log = nullptr);
};

}  // namespace klonar::generation::ui
