#pragma once

#include "db/Connection.h"

namespace klonar::shell {

// The security module: cnSecurity, a connection of the metadata connection's kind to the
// server's user database (InterBaseFolder of the database entry). The login only sets its
// parameters; this program never opens it.
class TdmSecurity {
 public:
  TdmSecurity();
  db::Connection& cnSecurity() { return cnSecurity_; }

 private:
  db::Connection cnSecurity_;
};

}  // namespace klonar::shell
