#include "framework/TUser_Sets.h"

namespace klonar::framework {

TUser_Sets& userSets() {
  static TUser_Sets sets;
  return sets;
}

}  // namespace klonar::framework
