#include "base/Error.h"

#include <utility>

namespace klonar {

Error::Error(std::string kind, std::string message)
    : kind_(std::move(kind)), message_(std::move(message)) {}

Error::Error(std::string message) : Error(ErrorKind::General, std::move(message)) {}

std::string Error::text() const {
  return errorText(kind_, message_);
}

std::string errorText(const std::string& kind, const std::string& message) {
  if (!kind.empty()) return kind + ": " + message + ".";
  if (!message.empty() && (message.back() == '.' || message.back() == '!' || message.back() == '?'))
    return message;
  return message + ".";
}

}  // namespace klonar
