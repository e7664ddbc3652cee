#include "platform/SystemRestart.h"

#include "base/Text.h"
#include "platform/RunAndWait.h"

namespace klonar::platform {

bool SystemRestart::canRestart(std::string* why) {
  std::filesystem::path busctl = findProgram("busctl");
  int code = -1;
  std::optional<std::string> out =
      busctl.empty()
          ? std::nullopt
          : runAndRead(busctl,
                       {"--system", "--timeout=10", "call", "org.freedesktop.login1",
                        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "CanReboot"},
                       &code);
  std::string answer = out && code == 0 ? text::trim(*out) : std::string();
  // The reply is a string: s "yes", "challenge" (after a password), "no" or "na".
  if (answer == "s \"yes\"" || answer == "s \"challenge\"") return true;
  if (why)
    *why = answer == "s \"no\"" ? "перезагрузка запрещена этому пользователю"
           : answer == "s \"na\"" ? "перезагрузка на этой машине недоступна"
                                  : "служба входа в систему (logind) не отвечает";
  return false;
}

bool SystemRestart::requestRestart(std::string* why) {
  std::filesystem::path systemctl = findProgram("systemctl");
  int code = systemctl.empty() ? -1 : runAndWait(systemctl, "reboot", {}, WindowState::Hidden, {});
  if (code == 0) return true;
  if (why)
    *why = code == -1 ? "программа systemctl не найдена"
                      : "systemctl reboot завершилась с кодом " + std::to_string(code);
  return false;
}

}  // namespace klonar::platform
