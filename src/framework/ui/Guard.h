#pragma once

#include <functional>

namespace klonar::framework {
class Prompter;
}

namespace klonar::framework::ui {

// Runs one command of a window (a menu action, a button): an Abort ends it silently, an
// Error shows its "%s: %s." text in an error box, any other exception its message the same
// way. Nothing crosses into Qt's event loop. Returns false when the command did not finish.
bool guarded(Prompter& prompter, const std::function<void()>& command);

}  // namespace klonar::framework::ui
