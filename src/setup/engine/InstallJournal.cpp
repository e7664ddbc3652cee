#include "setup/engine/InstallJournal.h"

#include "base/Text.h"

namespace klonar::setup {
namespace {

std::string bytesOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += text::toCp1251(line) + "\r\n";
  return bytes;
}

}  // namespace

bool InstallJournal::create(const std::filesystem::path& native,
                            const std::vector<std::string>& lines, std::string* why) {
  std::vector<std::string> all{
      "; Журнал идущей установки; setup --uninstall отменяет по нему прерванную установку."};
  all.insert(all.end(), lines.begin(), lines.end());
  return file_.create(native, bytesOf(all), why);
}

bool InstallJournal::write(const std::vector<std::string>& lines, bool sync, std::string* why) {
  if (lines.empty() && !sync) return true;
  return file_.append(bytesOf(lines), sync, why);
}

std::vector<std::string> InstallJournal::linesOf(std::string_view bytes) {
  size_t end = bytes.rfind('\n');
  std::string_view whole =
      end == std::string_view::npos ? std::string_view() : bytes.substr(0, end);
  return text::splitLines(text::fromCp1251(whole));
}

}  // namespace klonar::setup
