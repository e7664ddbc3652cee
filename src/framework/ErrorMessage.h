#pragma once

#include <string>

namespace klonar::framework {

// One error message of the error catalogue: the error's kind and text as raised, the
// users' explanation from the catalogue (a single blank when there is none), and whether
// the record is unchanged since it was built from the error (false once the explanation
// was edited).
struct ErrorMessage {
  std::string ClassName;
  std::string Message;
  std::string MessageNative = " ";
  bool Unchanged = true;
};

}  // namespace klonar::framework
