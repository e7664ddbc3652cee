#include "framework/SaveDialog.h"

#include "base/Text.h"
#include "base/WinPath.h"

namespace klonar::framework {

std::optional<ChosenFile> SaveDialog::choose(Prompter& prompter, const FileChoice& choice) {
  std::optional<ChosenFile> chosen = prompter.chooseSaveFile(choice);
  if (chosen) chosen->path = withExtension(chosen->path, choice.filter, chosen->filterIndex);
  return chosen;
}

std::string SaveDialog::filterExtension(std::string_view filter, int filterIndex) {
  std::vector<std::string> parts = text::split(filter, '|');
  size_t patterns = static_cast<size_t>(filterIndex) * 2 - 1;
  if (filterIndex < 1 || patterns >= parts.size()) return {};
  std::string first = text::trim(text::split(parts[patterns], ';').front());
  if (first.rfind("*.", 0) != 0) return {};
  std::string ext = first.substr(1);
  // "*.*" and patterns with wild cards in the extension name no single extension.
  if (ext.size() < 2 || ext.find_first_of("*?") != std::string::npos) return {};
  return ext;
}

std::string SaveDialog::withExtension(std::string_view path, std::string_view filter,
                                      int filterIndex) {
  std::string name = winpath::namePart(path);
  if (name.empty()) return std::string(path);
  std::string ext = filterExtension(filter, filterIndex);
  if (ext.empty()) return std::string(path);
  if (name.back() == '.') return std::string(path) + ext.substr(1);
  if (!winpath::extension(name).empty()) return std::string(path);
  return std::string(path) + ext;
}

}  // namespace klonar::framework
