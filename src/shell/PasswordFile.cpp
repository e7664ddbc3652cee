#include "shell/PasswordFile.h"

#include "base/Error.h"
#include "base/IniFile.h"
#include "base/WinPath.h"
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "shell/PasswordCodec.h"

namespace klonar::shell {
namespace {

constexpr const char* kSection = "PasswordForm";

}  // namespace

std::string PasswordFile::defaultPath() {
  return platform::DataFolder::of().file(
      winpath::changeExtension(platform::programFileName(), ".psw"));
}

PasswordFile::Login PasswordFile::read(const platform::FileSystem& fs, std::string_view path) {
  IniFile ini = platform::readIniFile(fs, path);
  return {PasswordCodec::decode(ini.readString(kSection, "UserName")),
          PasswordCodec::decode(ini.readString(kSection, "Password"))};
}

void PasswordFile::write(platform::FileSystem& fs, std::string_view path, const Login& login) {
  IniFile ini = platform::readIniFile(fs, path);
  ini.writeString(kSection, "UserName", PasswordCodec::encode(login.userName));
  ini.writeString(kSection, "Password", PasswordCodec::encode(login.password));
  std::string why;
  if (!fs.writePrivateFile(path, ini.serialize(), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + std::string(path) + ": " + why);
}

}  // namespace klonar::shell
