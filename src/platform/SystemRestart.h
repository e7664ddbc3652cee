#pragma once

#include "platform/RestartRequest.h"

namespace klonar::platform {

// The real request: "systemctl reboot" (through the login manager, which decides whether
// this user may restart the machine). Never used by tests.
class SystemRestart : public RestartRequest {
 public:
  bool requestRestart(std::string* why = nullptr) override;
};

}  // namespace klonar::platform
