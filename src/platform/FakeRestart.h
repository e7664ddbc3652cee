#pragma once

#include "platform/RestartRequest.h"

namespace klonar::platform {

// A restart request for tests: counts the requests and restarts nothing.
class FakeRestart : public RestartRequest {
 public:
  bool requestRestart(std::string* why = nullptr) override {
    ++requests_;
    return true;
  }
  int requests() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace klonar::platform
