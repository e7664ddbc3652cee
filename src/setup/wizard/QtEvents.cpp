#include "setup/wizard/QtEvents.h"

#include <QCoreApplication>

namespace klonar::setup::wizard {

void QtEvents::processEvents() {
  QCoreApplication::processEvents();
}

bool QtEvents::cancelled() const {
  return QCoreApplication::closingDown();
}

}  // namespace klonar::setup::wizard
