#pragma once

#include <QApplication>

#include "framework/ScriptedPrompter.h"
#include "framework/ui/UiServices.h"

namespace klonar::test {

// The QApplication of a Qt test program, made on first use and never destroyed (Qt's own
// globals are gone by the time static objects are).
inline QApplication& qtApp() {
  static int argc = 1;
  static char name[] = "klonar_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

// Routes the windows' boxes and dialogs to a scripted prompter for the life of the object.
class ScriptedUi {
 public:
  ScriptedUi() {
    qtApp();
    framework::ui::setUiPrompter(&prompter);
  }
  ~ScriptedUi() { framework::ui::setUiPrompter(nullptr); }
  framework::ScriptedPrompter prompter;
};

}  // namespace klonar::test
