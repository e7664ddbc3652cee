#pragma once

#include <optional>
#include <string>

namespace klonar::test {

// Sets an environment variable (or, without a value, removes it) for the life of the
// object; its earlier value, or its absence, comes back when the object goes, however the
// test ends.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // The variable's value before the object set it.
  const std::optional<std::string>& previous() const { return previous_; }

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace klonar::test
