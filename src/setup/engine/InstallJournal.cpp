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
  broken_.clear();
  return file_.create(native, bytesOf(all), why);
}

bool InstallJournal::write(const std::vector<std::string>& lines, bool sync, std::string* why) {
  if (!broken_.empty()) {
    if (why) *why = broken_;
    return false;
  }
  if (lines.empty() && !sync) return true;
  std::string reason;
  if (file_.append(bytesOf(lines), sync, &reason)) return true;
  broken_ = reason.empty() ? "write error" : reason;
  if (why) *why = broken_;
  return false;
}

std::vector<std::string> InstallJournal::linesOf(std::string_view bytes) {
  size_t end = bytes.rfind('\n');
  std::string_view whole =
      end == std::string_view::npos ? std::string_view() : bytes.substr(0, end);
  return text::splitLines(text::fromCp1251(whole));
}

}  // namespace klonar::setup
