#pragma once

#include <exception>
#include <string>

namespace klonar {

// Kind names of the errors the core raises. The kind is what the "%s: %s." texts show
// before the message.
namespace ErrorKind {
inline constexpr const char* General = "Error";
inline constexpr const char* Database = "DatabaseError";
inline constexpr const char* File = "FileError";
inline constexpr const char* Convert = "ConvertError";
inline constexpr const char* Usage = "UsageError";
// A mistake of the person at the keyboard (an empty path, a value left out), told as a
// Russian sentence that says what to do: its text is the sentence alone, with no kind.
inline constexpr const char* Mistake = "";
}  // namespace ErrorKind

// A failure inside the core: a kind name plus a message. Each command entry point catches
// it once and shows text().
class Error : public std::exception {
 public:
  Error(std::string kind, std::string message);
  explicit Error(std::string message);

  const std::string& kind() const { return kind_; }
  const std::string& message() const { return message_; }
  // kind + ": " + message + "." (the "%s: %s." form); a Mistake's text is its sentence.
  std::string text() const;
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string kind_;
  std::string message_;
};

// A silent abort: ends the operation that raised it without any message. Whoever raises it
// has already reported what went wrong.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// "%s: %s." built from a kind and a message; without a kind the message alone, ended by a
// full stop unless it ends in one already (or in "!" or "?").
std::string errorText(const std::string& kind, const std::string& message);

}  // namespace klonar
