#include "generation/PasswordsPage.h"

#include <cstdlib>

#include "platform/MachineProfile.h"

namespace klonar::generation {

std::string PasswordsPage::defaultPassword(const platform::MachineProfile& profile) {
  if (const char* env = std::getenv("ISC_PASSWORD"); env && *env) return env;
  std::string fromProfile = profile.value("Firebird", "DefaultPassword");
  return fromProfile.empty() ? "masterkey" : fromProfile;
}

LoginFields PasswordsPage::defaultLogin(const platform::MachineProfile& profile) {
  return LoginFields{"SYSDBA", defaultPassword(profile), "1", ""};
}

PasswordsPage PasswordsPage::defaults(const platform::MachineProfile& profile) {
  return PasswordsPage{defaultLogin(profile), defaultLogin(profile)};
}

}  // namespace klonar::generation
