#pragma once

namespace klonar::framework {

// Lets long loops keep the interface alive and notice a cancel request ("Отмена", Esc,
// Ctrl+C on the command line).
class Events {
 public:
  virtual ~Events() = default;
  // Processes pending interface events.
  virtual void processEvents() {}
  virtual bool cancelled() const { return false; }
};

// Events that do nothing and are never cancelled.
class NoEvents : public Events {};

}  // namespace klonar::framework
