#pragma once

#include "platform/RestartRequest.h"

namespace klonar::platform {

// A restart request for tests: counts the requests and restarts nothing; allowed says
// whether a restart may be asked for.
class FakeRestart : public RestartRequest {
 public:
  bool allowed = true;

  bool canRestart(std::string* why = nullptr) override {
    if (!allowed && why) *why = "перезагрузка запрещена этому пользователю";
    return allowed;
  }
  bool requestRestart(std::string* why = nullptr) override {
    ++requests_;
    return true;
  }
  int requests() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace klonar::platform
