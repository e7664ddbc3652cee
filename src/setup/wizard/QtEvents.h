#pragma once

#include "framework/Events.h"

namespace klonar::setup::wizard {

// Qt's event loop for the engine's long loops; cancelled() is true while the application
// is shutting down.
class QtEvents : public framework::Events {
 public:
  void processEvents() override;
  bool cancelled() const override;
};

}  // namespace klonar::setup::wizard
