#pragma once

#include <string>
#include <string_view>

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// The saved-login file: an ini file named like the program with the extension ".psw",
// section "PasswordForm", keys "UserName" and "Password", both values encoded by
// PasswordCodec. The file is created and rewritten readable by its owner only.
class PasswordFile {
 public:
  struct Login {
    std::string userName;
    std::string password;
  };

  // The program's own file: its name with the extension ".psw" in its data folder
  // (platform::DataFolder).
  static std::string defaultPath();
  // The saved values, decoded; a missing file or key gives an empty value.
  static Login read(const platform::FileSystem& fs, std::string_view path);
  // Writes both values, encoded, keeping the file's other contents. Throws Error (kind
  // FileError) when the file cannot be written.
  static void write(platform::FileSystem& fs, std::string_view path, const Login& login);
};

}  // namespace klonar::shell
