#pragma once

#include <string>

namespace klonar::shell {

// The logged-in user. Filled by each login: first with the texts as typed; after the
// metadata connection is made, DBUserName becomes the transliterated user name and Rights
// the rights text, each with the ASCII letters a-z in upper case. Other parts read it and
// never write it.
struct TUserProg {
  std::string UserName;
  std::string Password;
  std::string DBUserName;
  std::string DBPassword;
  std::string Rights;
};

}  // namespace klonar::shell
