#include "base/Version.h"

namespace klonar {

const char* version() {
  return KLONAR_VERSION;
}

}  // namespace klonar
