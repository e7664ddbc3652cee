#include "framework/UserSettings.h"

namespace klonar::framework {

UserSettings& userSets() {
  static UserSettings sets;
  return sets;
}

}  // namespace klonar::framework
