#include "framework/SystemSettings.h"

namespace klonar::framework {

SystemSettings& systemSets() {
  static SystemSettings sets;
  return sets;
}

}  // namespace klonar::framework
