#include "platform/SystemRestart.h"

#include "platform/RunAndWait.h"

namespace klonar::platform {

bool SystemRestart::requestRestart(std::string* why) {
  for (const char* tool : {"/usr/bin/systemctl", "/bin/systemctl"}) {
    int code = runAndWait(tool, "reboot", {}, WindowState::Hidden, {});
    if (code == -1) continue;
    if (code == 0) return true;
    if (why) *why = "systemctl reboot ended with code " + std::to_string(code);
    return false;
  }
  if (why) *why = "systemctl not found";
  return false;
}

}  // namespace klonar::platform
