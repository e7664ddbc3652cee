#pragma once

#include "platform/RestartRequest.h"

namespace klonar::platform {

// The real request, through the login manager (logind), which decides whether this user
// may restart the machine: canRestart asks it with "busctl ... CanReboot", requestRestart
// runs "systemctl reboot". Both programs are looked up on PATH. Never used by tests of the
// core; the end-to-end tests put recording stand-ins of both first on PATH.
class SystemRestart : public RestartRequest {
 public:
  bool canRestart(std::string* why = nullptr) override;
  bool requestRestart(std::string* why = nullptr) override;
};

}  // namespace klonar::platform
