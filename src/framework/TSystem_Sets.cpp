#include "framework/TSystem_Sets.h"

namespace klonar::framework {

TSystem_Sets& systemSets() {
  static TSystem_Sets sets;
  return sets;
}

}  // namespace klonar::framework
