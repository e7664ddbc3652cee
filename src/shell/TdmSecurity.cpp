#include "shell/TdmSecurity.h"

#include "shell/TdmKlonarConn.h"

namespace klonar::shell {

TdmSecurity::TdmSecurity() {
  TdmKlonarConn::setFixedParams(cnSecurity_);
}

}  // namespace klonar::shell
