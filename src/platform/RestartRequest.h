#pragma once

#include <string>

namespace klonar::platform {

// Asks the operating system to restart the computer. Whether the system honours the
// request (it may need a privilege the program does not hold) is up to the system.
class RestartRequest {
 public:
  virtual ~RestartRequest() = default;
  // True when this user may ask for a restart here (possibly after the system asks for a
  // password); false with the reason in why, in Russian.
  virtual bool canRestart(std::string* why = nullptr) = 0;
  // True when the request was handed to the system; false with the reason in why.
  virtual bool requestRestart(std::string* why = nullptr) = 0;
};

}  // namespace klonar::platform
