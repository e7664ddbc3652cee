#include "framework/ui/Guard.h"

#include <exception>

#include "base/Error.h"
#include "framework/Prompter.h"

namespace klonar::framework::ui {

bool guarded(Prompter& prompter, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Abort&) {
  } catch (const Error& e) {
    prompter.errorBox(e.text());
  } catch (const std::exception& e) {
    prompter.errorBox(errorText("Exception", e.what()));
  }
  return false;
}

}  // namespace klonar::framework::ui
