#pragma once

#include <functional>
#include <memory>

#include "shell/TDBInfo.h"
#include "shell/TUserProg.h"
#include "shell/TdmKlonarConn.h"
#include "shell/TdmSecurity.h"

namespace klonar::framework {
class SettingsStore;
}

namespace klonar::shell {

// What the designer's shell keeps from program start to the end: the chosen database entry,
// the logged-in user, and the modules the first login creates and later logins reuse. The
// program holds one; other parts read DBInfo and UserProg and never write them.
struct ShellSession {
  TDBInfo DBInfo;
  TUserProg UserProg;
  std::unique_ptr<TdmKlonarConn> dmKlonarConn;
  std::unique_ptr<TdmSecurity> dmSecurity;
  // Creates the action module (dmKlonars) if it does not exist yet; called by every login
  // after the metadata connection. May be empty.
  std::function<void()> ensureActionModule;
  // The settings store of the grid and window states, when the program has one: each login
  // sets its login store name (IniDataBase) and its user. Not owned.
  framework::SettingsStore* settingsStore = nullptr;
};

}  // namespace klonar::shell
